#pragma once

#include "model/sdk/inputfields/text_input_field.h"

// A multi-line text entry ("_textarea_"), with the members of the text kind.
class TextAreaInputField : public TextInputField
{
public:
    static constexpr auto typeName = "_textarea_";

    TextAreaInputField() : TextInputField(typeName) {}
    static std::shared_ptr<TextAreaInputField> fromMap(const Json &item)
    {
        return readKind<TextAreaInputField>(item);
    }

    InputFieldKind kind() const override { return InputFieldKind::TextArea; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<TextAreaInputField>(*this); }
};
