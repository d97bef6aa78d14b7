#include "ui/widgets/buttons/filled_icon_button.h"

FilledIconButton::FilledIconButton(const LocalizedText &text, const QColor &backgroundColor,
                                   const QColor &foregroundColor, const QColor &outlineColor,
                                   std::function<void()> action, QWidget *parent)
    : KyvButton(text, std::move(action), parent)
{
    setIconAsset(QString::fromLatin1(icon));
    setLook({.background = backgroundColor, .foreground = foregroundColor, .outline = outlineColor});
}
