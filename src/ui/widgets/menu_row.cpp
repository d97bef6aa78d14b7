#include "ui/widgets/menu_row.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr int space = 10;
constexpr int arrowSize = 16;
constexpr int pictureSize = 24;
constexpr int dividerInset = 15;
constexpr int rowMinimumHeight = 52;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// The text takes ten parts of the width inside the space, the arrow one.
constexpr int textParts = 10;
constexpr int arrowParts = 1;

int arrowPartWidth(int width)
{
    return std::max(arrowSize, (width - 2 * space) * arrowParts / (textParts + arrowParts));
}
} // namespace

MenuRow::MenuRow(const LocalizedText &text, bool dark, int indent, const QString &icon, QWidget *parent)
    : KeyboardButton(parent)
    , _dark(dark)
    , _indent(indent)
    , _icon(icon)
    , _foreground(KyvColors::foreground(dark))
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
    setFont(Styles::bodyMedium(dark).font());
}

QRect MenuRow::_textRect(int width) const
{
    int left = space + _indent;
    if (!_icon.isEmpty())
        left += pictureSize + space;
    return {left, space, std::max(1, width - space - arrowPartWidth(width) - left), 0};
}

QRect MenuRow::_arrowRect(int width, int height) const
{
    const int part = arrowPartWidth(width);
    const int partLeft = width - space - part;
    return {partLeft + (part - arrowSize) / 2, (height - arrowSize) / 2, arrowSize, arrowSize};
}

QRect MenuRow::textArea() const
{
    QRect area = _textRect(width());
    area.setHeight(height() - 1 - 2 * space);
    return area;
}

QRect MenuRow::arrowArea() const
{
    return _arrowRect(width(), height() - 1);
}

int MenuRow::heightForWidth(int width) const
{
    const QRect area = _textRect(width);
    const int text =
        fontMetrics().boundingRect(QRect(0, 0, area.width(), 100'000), textFlags, this->text()).height();
    return std::max(rowMinimumHeight, text + 2 * space + 1);
}

QSize MenuRow::sizeHint() const
{
    const int width = 320;
    return {width, heightForWidth(width)};
}

void MenuRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int body = height() - 1;
    if (isDown())
        painter.fillRect(QRect(0, 0, width(), body), KyvColors::withOpacity(KyvColors::pressedGrey, 0.5));
    if (!_icon.isEmpty()) {
        const QRect picture(space + _indent, (body - pictureSize) / 2, pictureSize, pictureSize);
        painter.drawPixmap(picture,
                           KyvAssets::pixmap(_icon, picture.size(), _foreground, devicePixelRatioF()));
    }
    painter.setPen(_foreground);
    painter.setFont(font());
    painter.drawText(textArea(), textFlags, text());
    const QRect arrow = arrowArea();
    painter.drawPixmap(arrow, KyvAssets::pixmap(u"assets/icons/arrow_forward.svg"_s, arrow.size(),
                                                _dark ? KyvColors::color(KyvColors::white)
                                                      : KyvColors::color(KyvColors::darkBlueGrey),
                                                devicePixelRatioF()));
    painter.fillRect(QRect(dividerInset, body, width() - 2 * dividerInset, 1),
                     KyvColors::color(KyvColors::lightGrey));
    if (hasFocus() && _focusVisible) {
        KeyboardFocus::paintRing(painter, QRectF(0, 0, width(), body).adjusted(2, 2, -2, -2), _dark);
    }
}
