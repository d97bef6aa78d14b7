#pragma once

#include "model/sdk/inputfields/input_field.h"

#include <algorithm>
#include <limits>

// A single-line text entry ("_text_"); the password, numeric and text area kinds share its members.
class TextInputField : public InputField
{
public:
    static constexpr auto typeName = "_text_";

    TextInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<TextInputField> fromMap(const Json &item);

    std::optional<QString> name;
    std::optional<QString> label;
    std::optional<QString> value;
    std::optional<bool> readOnly;
    std::optional<QString> tooltip;
    std::optional<bool> optional;
    // Most characters the user may type; absent or 0 means no limit.
    std::optional<qint64> maxLength;
    std::optional<QString> validationPattern;

    // An absent "readOnly" or "optional" counts as true.
    bool isReadOnly() const { return readOnly.value_or(true); }
    bool isOptional() const { return optional.value_or(true); }
    bool hasLengthLimit() const { return maxLength.value_or(0) > 0; }
    // maxLength as a count of characters that fits an int; 0 for no limit.
    int lengthLimit() const
    {
        return hasLengthLimit()
                   ? static_cast<int>(std::min<qint64>(*maxLength, std::numeric_limits<int>::max()))
                   : 0;
    }

    InputFieldKind kind() const override { return InputFieldKind::Text; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<TextInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }
    // Optional, or filled in with a value that matches the validation pattern.
    bool isConfirmable() const override;

protected:
    void visitMembers(MemberVisitor &visitor) override;
    explicit TextInputField(const char *kindTypeName) : InputField(QString::fromLatin1(kindTypeName)) {}
};
