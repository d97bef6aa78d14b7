/*
 * Fills a place among the input field widgets with blank height; it draws nothing and keeps its
 * field only to return it.
 */
#pragma once

#include "model/sdk/inputfields/spacing_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// 15 pixels of empty height between two fields.
class SpacingWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 15;

    SpacingWidget(std::shared_ptr<SpacingInputField> inputField,
                  const ClientCustomization &clientCustomization, QWidget *parent = nullptr)
        : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
    {
        setObjectName(QStringLiteral("spacingWidget"));
        // The height alone is fixed, so the width is still left to the surrounding layout.
        setFixedHeight(spacing);
    }

    std::shared_ptr<InputField> inputField() const override { return _field; }

private:
    std::shared_ptr<SpacingInputField> _field;
};
