#include "ui/widgets/loading_animation_widget.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/ui_texts.h"

#include <QEasingCurve>
#include <QPainter>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr std::array<int, 3> squareSizes{30, 40, 50};
constexpr int gap = 20;
constexpr qreal strokeWidth = 3;
// Each square lags the one before it a little, so the row turns like a wave.
constexpr qreal phaseLag = 0.12;

int rowWidth()
{
    int width = 0;
    for (const int size : squareSizes)
        width += size;
    return width + gap * (int(squareSizes.size()) - 1);
}
} // namespace

LoadingAnimationWidget::LoadingAnimationWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"loadingAnimation"_s);
    setAccessibleName(UiTexts::loading());
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(cycleMs);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _progress = value.toReal();
        update();
    });
}

QSize LoadingAnimationWidget::sizeHint() const
{
    // Room for the largest square turned by 45 degrees.
    const int diagonal = int(std::ceil(squareSizes.back() * std::sqrt(2.0) + strokeWidth));
    return {rowWidth() + diagonal - squareSizes.back(), diagonal};
}

void LoadingAnimationWidget::freezeAt(qreal progress)
{
    _frozen = true;
    _animation.stop();
    _progress = progress;
    update();
}

void LoadingAnimationWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!_frozen)
        _animation.start();
}

void LoadingAnimationWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    _animation.stop();
}

void LoadingAnimationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KyvColors::color(KyvColors::standardGrey), strokeWidth));
    painter.setBrush(Qt::NoBrush);
    static const QEasingCurve easing(QEasingCurve::InOutCubic);

    qreal x = (width() - rowWidth()) / 2.0;
    const qreal centreY = height() / 2.0;
    for (std::size_t i = 0; i < squareSizes.size(); ++i) {
        const qreal size = squareSizes[i];
        qreal phase = _progress - phaseLag * qreal(i);
        phase -= std::floor(phase);
        painter.save();
        painter.translate(x + size / 2.0, centreY);
        painter.rotate(360.0 * easing.valueForProgress(phase));
        painter.drawRect(QRectF(-size / 2.0, -size / 2.0, size, size));
        painter.restore();
        x += size + gap;
    }
}
