/*
 * Carries a value that goes back unseen; InputField::isShown excludes its type from display.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// A value the service wants sent back without showing it ("_hidden_").
class HiddenInputField : public InputField
{
public:
    static constexpr auto typeName = "_hidden_";

    HiddenInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<HiddenInputField> fromMap(const Json &item);

    std::optional<QString> name;
    // Required on reading, so getValue has a text to give for each field read from JSON, even if
    // that text is empty. Items without it become invalid fields in InputField::_fromMap.
    QString value;
    std::optional<bool> readOnly;

    InputFieldKind kind() const override { return InputFieldKind::Hidden; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<HiddenInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
