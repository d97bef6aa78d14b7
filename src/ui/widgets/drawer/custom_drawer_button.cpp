#include "ui/widgets/drawer/custom_drawer_button.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>

namespace {
constexpr int rowHeight = 56;
constexpr int pictureSize = 24;
constexpr int leading = 16;
constexpr int gap = 32;
} // namespace

CustomDrawerButton::CustomDrawerButton(const QString &icon, const LocalizedText &text,
                                       std::function<void()> onPressed, bool dark, QWidget *parent)
    : KeyboardButton(parent), _icon(icon), _foreground(KyvColors::foreground(dark))
{
    LanguageBinding::follow(this, [this, text] {
        setText(text.text());
        setAccessibleName(text.text());
    });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Styles::bodyMedium(dark).font());
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}

QSize CustomDrawerButton::sizeHint() const
{
    // A text 100 wide asks for 16 + 24 + 32 + 100 + 16 = 188.
    return {leading + pictureSize + gap + fontMetrics().horizontalAdvance(text()) + leading, rowHeight};
}

void CustomDrawerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect picture(leading, (height() - pictureSize) / 2, pictureSize, pictureSize);
    painter.drawPixmap(picture, KyvAssets::pixmap(_icon, picture.size(), _foreground, devicePixelRatioF()));
    painter.setPen(_foreground);
    painter.setFont(font());
    const QRect textArea(picture.right() + 1 + gap, 0, width() - picture.right() - 1 - gap - leading,
                         height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
    if (isDown())
        painter.fillRect(rect(), KyvColors::withOpacity(KyvColors::pressedGrey, 0.5));
    if (hasFocus() && _focusVisible)
        KeyboardFocus::paintRing(painter, QRectF(rect()).adjusted(3, 3, -3, -3),
                                 KyvColors::withOpacity(_foreground, 0.8));
}
