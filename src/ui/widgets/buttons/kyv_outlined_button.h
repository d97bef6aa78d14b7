#pragma once

#include "ui/widgets/buttons/kyv_button.h"

// An outlined button: the optional picture tinted in the foreground colour, then the text with 10 on
// either side; outline in the foreground colour, background in the background colour.
class KyvOutlinedButton : public KyvButton
{
    Q_OBJECT

public:
    KyvOutlinedButton(const QString &iconAsset, const LocalizedText &text, const QColor &foregroundColor,
                      const QColor &backgroundColor, std::function<void()> action = {},
                      QWidget *parent = nullptr);
};
