#include "ui/widgets/buttons/outlined_text_button.h"

#include "ui/styles/kyv_colors.h"

OutlinedTextButton::OutlinedTextButton(const LocalizedText &text, std::function<void()> action,
                                       std::optional<QColor> color, bool dark, QWidget *parent)
    : KyvButton(text, std::move(action), parent)
{
    const QColor foreground = color.value_or(KyvColors::accent(dark));
    setLook({.background = KyvColors::pageBackground(dark), .foreground = foreground, .outline = foreground});
}
