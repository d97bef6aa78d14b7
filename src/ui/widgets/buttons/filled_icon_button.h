#pragma once

#include "ui/widgets/buttons/kyv_button.h"

// A filled button showing the check mark tinted in the foreground colour, then the text; background and
// outline in their own colours.
class FilledIconButton : public KyvButton
{
    Q_OBJECT

public:
    static constexpr auto icon = "assets/icons/check.svg";

    FilledIconButton(const LocalizedText &text, const QColor &backgroundColor, const QColor &foregroundColor,
                     const QColor &outlineColor, std::function<void()> action = {},
                     QWidget *parent = nullptr);
};
