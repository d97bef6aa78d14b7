#include "ui/widgets/buttons/filled_text_button.h"

#include "ui/styles/kyv_colors.h"

FilledTextButton::FilledTextButton(const LocalizedText &text, std::function<void()> action, bool dark,
                                   QWidget *parent)
    : KyvButton(text, std::move(action), parent)
{
    const QColor fill = KyvColors::accent(dark);
    setLook({.background = fill, .foreground = KyvColors::onAccent(dark), .outline = fill});
}
