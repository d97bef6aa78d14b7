/*
 * Models a heading, which has a text but no value, so getValue gives nullopt whatever was read.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// A heading above the following fields ("_header_").
class HeaderInputField : public InputField
{
public:
    static constexpr auto typeName = "_header_";

    HeaderInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<HeaderInputField> fromMap(const Json &item);

    std::optional<QString> name;
    // Being a plain QString makes it required on reading; InputField::_fromMap sorts out items
    // without it before this class is used.
    QString label;

    InputFieldKind kind() const override { return InputFieldKind::Header; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<HeaderInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return std::nullopt; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
