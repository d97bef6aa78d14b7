#pragma once

#include "model/sdk/inputfields/input_field.h"

// An item that cannot be used: an unknown type, or a known type without its mandatory members. It is shown
// as a defective field, never blocks confirmation, and goes back to the engine unchanged.
class InvalidInputField : public InputField
{
public:
    static constexpr auto typeName = "InvalidInputField";

    // `item` must be a JSON object. The type is the item's "type" when it is text, else "InvalidInputField".
    explicit InvalidInputField(Json item);

    // The raw item as received.
    Json map;

    InputFieldKind kind() const override { return InputFieldKind::Invalid; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<InvalidInputField>(*this); }
    Json toMap() const override { return map; }
    // The item's "name" or "value" when it is text; absent otherwise.
    std::optional<QString> getName() const override;
    std::optional<QString> getValue() const override;
    // Only the type and name: the rest of the item may carry the service's values.
    QString toString() const override;

protected:
    // Its item is kept whole: no members of its own.
    void visitMembers(MemberVisitor &) override {}
};
