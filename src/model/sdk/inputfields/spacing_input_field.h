/*
 * Holds a spacing item, which has nothing to enter; as isConfirmable() is not overridden, it never
 * holds up a confirmation.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// Empty space between two fields ("_spacing_").
class SpacingInputField : public InputField
{
public:
    static constexpr auto typeName = "_spacing_";

    SpacingInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<SpacingInputField> fromMap(const Json &item);

    std::optional<QString> name;

    InputFieldKind kind() const override { return InputFieldKind::Spacing; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<SpacingInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    // Absent whatever the item held, since "value" is not among the visited members and so is not
    // kept.
    std::optional<QString> getValue() const override { return std::nullopt; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
