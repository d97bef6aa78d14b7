#include "ui/widgets/page_indicator.h"

#include "ui/styles/kyv_colors.h"

#include <QPainter>

#include <cmath>

PageIndicator::PageIndicator(int count, bool dark, QWidget *parent)
    : QWidget(parent), _count(std::max(0, count)), _dark(dark)
{
    setObjectName(QStringLiteral("pageIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("1/%1").arg(_count));
}

void PageIndicator::setPosition(qreal position)
{
    const int current = std::clamp(static_cast<int>(std::lround(position)), 0, std::max(0, _count - 1));
    if (current == _current)
        return;
    _current = current;
    setAccessibleName(QStringLiteral("%1/%2").arg(_current + 1).arg(_count));
    update();
}

QSize PageIndicator::sizeHint() const
{
    return {std::max(0, _count * dotSize + (_count - 1) * dotSpacing), dotSize};
}

void PageIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor active =
        _dark ? KyvColors::color(KyvColors::white) : KyvColors::color(KyvColors::accentBlue);
    const QColor inactive = KyvColors::withOpacity(_dark ? KyvColors::white : KyvColors::black, 0.07);
    const int left = (width() - sizeHint().width()) / 2;
    const int top = (height() - dotSize) / 2;
    for (int i = 0; i < _count; ++i) {
        painter.setBrush(i == _current ? active : inactive);
        painter.drawEllipse(QRectF(left + i * (dotSize + dotSpacing), top, dotSize, dotSize));
    }
}
