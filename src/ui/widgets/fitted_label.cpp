#include "ui/widgets/fitted_label.h"

#include "ui/widgets/accessible_role.h"

#include <QPainter>

FittedLabel::FittedLabel(const QString &text, QWidget *parent)
    : QWidget(parent), _text(text), _color(palette().color(QPalette::WindowText))
{
    setAccessibleName(text);
    AccessibleRole::set(this, QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FittedLabel::setText(const QString &text)
{
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FittedLabel::setTextStyle(const TextStyle &style)
{
    setFont(style.font());
    // A style without a colour changes the font and keeps the present colour.
    if (style.color)
        _color = *style.color;
    updateGeometry();
    update();
}

void FittedLabel::setColor(const QColor &color)
{
    _color = color;
    update();
}

void FittedLabel::setAlignment(Qt::Alignment alignment)
{
    _alignment = alignment;
    update();
}

qreal FittedLabel::scale() const
{
    const int natural = fontMetrics().horizontalAdvance(_text);
    // Empty text has width 0 and leaves here, before the division. Text 300 wide in a widget of
    // 150 gives 0.5; text that fits is never enlarged.
    if (natural <= 0 || natural <= width())
        return 1.0;
    return qreal(width()) / qreal(natural);
}

QSize FittedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    // The minimum width of 0 lets a layout squeeze the label below its text, which is when the
    // shrinking sets in.
    return {0, fontMetrics().height()};
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(_color);
    painter.setFont(font());
    const qreal s = scale();
    const QSizeF natural(fontMetrics().horizontalAdvance(_text), fontMetrics().height());
    const QSizeF shown = natural * s;
    // Centred unless left or right is asked for; left wins if both are set.
    qreal x = (width() - shown.width()) / 2.0;
    if (_alignment & Qt::AlignLeft)
        x = 0;
    else if (_alignment & Qt::AlignRight)
        x = width() - shown.width();
    const qreal y = (height() - shown.height()) / 2.0;
    // Moving comes before scaling, so x and y count in widget pixels while the text is drawn in
    // its natural size.
    painter.translate(x, y);
    painter.scale(s, s);
    painter.drawText(QRectF(QPointF(0, 0), natural), Qt::AlignLeft | Qt::AlignVCenter, _text);
}
