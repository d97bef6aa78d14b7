/*
 * Names the members exchanged between a fixed text and its JSON: `name` may be absent, `label` may
 * not.
 */
#include "model/sdk/inputfields/fixed_text_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<FixedTextInputField> FixedTextInputField::fromMap(const Json &item)
{
    return readKind<FixedTextInputField>(item);
}

void FixedTextInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
}
