/*
 * Models a field that carries text to the user but no answer back, which is why getValue gives
 * nullopt in every case.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// A fixed text shown to the user ("_fixedtext_").
class FixedTextInputField : public InputField
{
public:
    static constexpr auto typeName = "_fixedtext_";

    FixedTextInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<FixedTextInputField> fromMap(const Json &item);

    std::optional<QString> name;
    // Plain, not optional, so it is read as a required member; InputField::_fromMap checks for it
    // beforehand.
    QString label;

    InputFieldKind kind() const override { return InputFieldKind::FixedText; }
    std::shared_ptr<InputField> clone() const override
    {
        return std::make_shared<FixedTextInputField>(*this);
    }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return std::nullopt; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
