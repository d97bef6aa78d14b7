/*
 * Carries a meta item whose plain, non-optional members select the required overloads of
 * MemberVisitor, so an incomplete item cannot be read.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// Information about the request that is not shown ("_meta_"); all three members are required.
class MetaInputField : public InputField
{
public:
    static constexpr auto typeName = "_meta_";

    MetaInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<MetaInputField> fromMap(const Json &item);

    QString name;
    QString value;
    // The default matters only for a field built in code; reading an item replaces it or raises an
    // error.
    bool readOnly = true;

    InputFieldKind kind() const override { return InputFieldKind::Meta; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<MetaInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
