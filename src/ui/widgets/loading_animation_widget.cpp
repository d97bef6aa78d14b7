#include "ui/widgets/loading_animation_widget.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/ui_texts.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr std::array<int, 3> squareSizes{30, 40, 50};
constexpr int gap = 20;
constexpr qreal strokeWidth = 3;
// Each square lags the one before it a little, so the row turns like a wave.
constexpr qreal phaseLag = 0.12;

// 30 + 40 + 50 and two gaps of 20 make 160.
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
    LanguageBinding::setAccessibleName(this, UiTexts::loading);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(cycleMs);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _progress = value.toReal();
        update(_rowRect());
    });
}

QSize LoadingAnimationWidget::sizeHint() const
{
    // Room for the largest square turned by 45 degrees.
    const int diagonal = int(std::ceil(squareSizes.back() * std::sqrt(2.0) + strokeWidth));
    // The diagonal is 50 * 1.414 + 3, rounded up to 74. The row of 160 is widened by 74 - 50 = 24,
    // so the last square can turn without being cut, and the hint is 184 x 74.
    return {rowWidth() + diagonal - squareSizes.back(), diagonal};
}

void LoadingAnimationWidget::freezeAt(qreal progress)
{
    // Nothing here clears the flag, so a later showEvent does not start the animation again.
    _frozen = true;
    _animation.stop();
    _progress = progress;
    update(_rowRect());
}

QRect LoadingAnimationWidget::_rowRect() const
{
    // The row turns within its size hint, centred; a little more for the smoothed edges.
    const QSize hint = sizeHint();
    // In a widget of 400 x 200 the hint starts at 108, 63; with the margin the area is 188 x 78
    // from 106, 61.
    return QRect((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height())
        .adjusted(-2, -2, 2, 2);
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
    // A hidden widget needs no ticks; the next show starts the cycle from the beginning.
    _animation.stop();
}

void LoadingAnimationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = KyvColors::color(KyvColors::standardGrey);
    static const QEasingCurve easing(QEasingCurve::InOutCubic);

    // x is the left edge of the next square. At a width of 400 it starts at 120, which puts the
    // centres at 135, 190 and 255.
    qreal x = (width() - rowWidth()) / 2.0;
    const qreal centreY = height() / 2.0;
    for (std::size_t i = 0; i < squareSizes.size(); ++i) {
        const qreal size = squareSizes[i];
        qreal phase = _progress - phaseLag * qreal(i);
        // Brings the lagging phase back into 0 to 1: at progress 0.1 the second square has -0.02,
        // which becomes 0.98.
        phase -= std::floor(phase);
        painter.save();
        painter.translate(x + size / 2.0, centreY);
        // The easing runs from 0 to 1, and 0 and 360 degrees look the same, so the jump from the
        // end to the start of a cycle is not seen.
        painter.rotate(360.0 * easing.valueForProgress(phase));
        // The outline as a filled ring: the same picture as a stroked square, drawn without stroking.
        const QRectF square(-size / 2.0, -size / 2.0, size, size);
        QPainterPath ring;
        ring.addRect(square.adjusted(-strokeWidth / 2, -strokeWidth / 2, strokeWidth / 2, strokeWidth / 2));
        // A painter path fills by the odd-even rule unless told otherwise, so the inner square
        // becomes a hole. For size 30 the edges are 33 and 27, which leaves a ring 3 thick.
        ring.addRect(square.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2));
        painter.fillPath(ring, colour);
        painter.restore();
        x += size + gap;
    }
}
