#pragma once

#include "model/sdk/inputfields/text_input_field.h"

// A secret entry ("_password_"), with the members of the text kind. The hosting screen may set a minimum
// length for a new password; it is never read from or written to JSON.
class PasswordInputField : public TextInputField
{
public:
    static constexpr auto typeName = "_password_";

    PasswordInputField() : TextInputField(typeName) {}
    static std::shared_ptr<PasswordInputField> fromMap(const Json &item)
    {
        return readKind<PasswordInputField>(item);
    }

    std::optional<int> minLength;

    InputFieldKind kind() const override { return InputFieldKind::Password; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<PasswordInputField>(*this); }

    // The rule for a new password entered twice: optional, or filled in, at least minLength long and
    // matching the validation pattern. The entry keeps the value empty while its two entries differ.
    bool isConfirmableAsNewPassword() const
    {
        if (isOptional())
            return true;
        return value && !value->isEmpty() && (minLength.value_or(0) <= value->size()) &&
               matchesValidationPattern(value, validationPattern, &_inconclusivePatternLogged);
    }
};
