#pragma once

#include "model/sdk/inputfields/hidden_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// Shows nothing and takes no space; the field goes back to the engine with the others.
class HiddenWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    HiddenWidget(std::shared_ptr<HiddenInputField> inputField, const ClientCustomization &clientCustomization,
                 QWidget *parent = nullptr)
        : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
    {
        setObjectName(QStringLiteral("hiddenWidget"));
        setFixedSize(0, 0);
        hide();
    }

    std::shared_ptr<InputField> inputField() const override { return _field; }

private:
    std::shared_ptr<HiddenInputField> _field;
};
