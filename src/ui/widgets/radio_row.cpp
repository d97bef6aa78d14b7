#include "ui/widgets/radio_row.h"

#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>

namespace {
constexpr int space = 10;
constexpr int markSize = 20;
constexpr int markPen = 2;
constexpr int dotSize = 10;
constexpr int rowMinimumHeight = 48;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
} // namespace

RadioRow::RadioRow(const LocalizedText &text, bool dark, QWidget *parent)
    : KeyboardButton(parent), _dark(dark), _foreground(KyvColors::foreground(dark))
{
    LanguageBinding::follow(this, [this, text] {
        setText(text.text());
        setAccessibleName(text.text());
    });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFont(Styles::body(dark).font());
}

QRect RadioRow::_textRect(int width) const
{
    const int left = space + markSize + space;
    return {left, space, std::max(1, width - left - space), 0};
}

int RadioRow::heightForWidth(int width) const
{
    const QRect area = _textRect(width);
    const int text =
        fontMetrics().boundingRect(QRect(0, 0, area.width(), 100'000), textFlags, this->text()).height();
    return std::max(rowMinimumHeight, text + 2 * space);
}

QSize RadioRow::sizeHint() const
{
    const int width = 320;
    return {width, heightForWidth(width)};
}

QSize RadioRow::minimumSizeHint() const
{
    return {space + markSize + space + 40, rowMinimumHeight};
}

bool RadioRow::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}

void RadioRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.fillRect(rect(), KyvColors::withOpacity(KyvColors::pressedGrey, 0.5));

    const QColor markColor = isChecked() ? KyvColors::accent(_dark) : _foreground;
    const QRectF mark(space + markPen / 2.0, (height() - markSize) / 2.0 + markPen / 2.0, markSize - markPen,
                      markSize - markPen);
    painter.setPen(QPen(markColor, markPen));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(markColor);
        painter.drawEllipse(
            QRectF(mark.center().x() - dotSize / 2.0, mark.center().y() - dotSize / 2.0, dotSize, dotSize));
    }

    painter.setPen(_foreground);
    painter.setFont(font());
    QRect textArea = _textRect(width());
    textArea.setHeight(height() - 2 * space);
    painter.drawText(textArea, textFlags, text());

    if (hasFocus() && _focusVisible) {
        KeyboardFocus::paintRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), _dark);
    }
}
