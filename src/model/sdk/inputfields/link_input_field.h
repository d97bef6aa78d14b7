/*
 * Holds a link item as four optional texts, so an item that has none of them still reads without
 * an error.
 */
#pragma once

#include "model/sdk/inputfields/input_field.h"

// A link ("_link_"); the value is the address a tap opens.
class LinkInputField : public InputField
{
public:
    static constexpr auto typeName = "_link_";

    // A field built in code starts with the kind's own type name and no members set.
    LinkInputField() : InputField(QString::fromLatin1(typeName)) {}
    static std::shared_ptr<LinkInputField> fromMap(const Json &item);

    std::optional<QString> name;
    std::optional<QString> label;
    std::optional<QString> value;
    std::optional<QString> tooltip;

    InputFieldKind kind() const override { return InputFieldKind::Link; }
    // The copy constructor carries the type over too.
    std::shared_ptr<InputField> clone() const override { return std::make_shared<LinkInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
