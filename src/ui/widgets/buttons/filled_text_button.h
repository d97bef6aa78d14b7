#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/buttons/kyv_button.h"

// A filled button: white with dark blue-grey text when dark, accent blue with white text when light.
class FilledTextButton : public KyvButton
{
    Q_OBJECT

public:
    explicit FilledTextButton(const LocalizedText &text, std::function<void()> action = {},
                              bool dark = darkModeOn(), QWidget *parent = nullptr);
};
