#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/buttons/kyv_button.h"

#include <optional>

// An outlined button on the page background (dark blue-grey when dark, white when light); text and
// outline in `color`, else white when dark and accent blue when light.
class OutlinedTextButton : public KyvButton
{
    Q_OBJECT

public:
    explicit OutlinedTextButton(const LocalizedText &text, std::function<void()> action = {},
                                std::optional<QColor> color = std::nullopt, bool dark = darkModeOn(),
                                QWidget *parent = nullptr);
};
