#include "ui/widgets/buttons/kyv_outlined_button.h"

#include "ui/styles/styles.h"

KyvOutlinedButton::KyvOutlinedButton(const QString &iconAsset, const LocalizedText &text,
                                     const QColor &foregroundColor, const QColor &backgroundColor,
                                     std::function<void()> action, QWidget *parent)
    : KyvButton(text, std::move(action), parent)
{
    const QMargins padding = Styles::buttonPadding();
    setContentPadding({10, padding.top(), 10, padding.bottom()});
    setIconAsset(iconAsset);
    setLook({.background = backgroundColor, .foreground = foregroundColor, .outline = foregroundColor});
}
