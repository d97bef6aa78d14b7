#pragma once

#include "model/sdk/inputfields/text_input_field.h"

// A number entry ("_numeric_"), with the members of the text kind.
class NumericInputField : public TextInputField
{
public:
    static constexpr auto typeName = "_numeric_";

    NumericInputField() : TextInputField(typeName) {}
    static std::shared_ptr<NumericInputField> fromMap(const Json &item)
    {
        return readKind<NumericInputField>(item);
    }

    InputFieldKind kind() const override { return InputFieldKind::Numeric; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<NumericInputField>(*this); }
};
