#pragma once

#include "model/sdk/inputfields/numeric_input_field.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"

// A number entry. The keyboard hint asks for digits, but any character may be typed; only the field's
// validation pattern rejects others.
class NumericWidget : public TextFamilyWidget
{
    Q_OBJECT

public:
    NumericWidget(std::shared_ptr<NumericInputField> inputField,
                  const ClientCustomization &clientCustomization, QWidget *parent = nullptr)
        : TextFamilyWidget(inputField, Kind::Numeric, clientCustomization, parent)
        , _inputField(std::move(inputField))
    {
        setObjectName(QStringLiteral("numericWidget"));
    }

    const std::shared_ptr<NumericInputField> &field() const { return _inputField; }

private:
    std::shared_ptr<NumericInputField> _inputField;
};
