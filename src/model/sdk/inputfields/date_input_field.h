/*
 * Holds a date input whose members are all optional, so an item with nothing but its type still
 * makes a field. The members keep what was received, and the defaults are applied only in
 * isReadOnly and isOptional, so toMap does not write a default as if it had been sent.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// A date ("_date_"); the value is whole seconds since 1970-01-01 UTC as decimal text.
class DateInputField : public InputField
{
public:
    static constexpr auto typeName = "_date_";

    DateInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<DateInputField> fromMap(const Json &item);

    std::optional<QString> name;
    std::optional<QString> label;
    std::optional<QString> value;
    std::optional<bool> readOnly;
    std::optional<QString> tooltip;
    std::optional<bool> optional;
    std::optional<QString> validationPattern;

    // An absent "readOnly" or "optional" counts as true.
    bool isReadOnly() const { return readOnly.value_or(true); }
    bool isOptional() const { return optional.value_or(true); }

    InputFieldKind kind() const override { return InputFieldKind::Date; }
    // Copying as DateInputField keeps the concrete type and its members behind the base pointer.
    std::shared_ptr<InputField> clone() const override { return std::make_shared<DateInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
