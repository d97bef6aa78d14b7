/*
 * Names the members exchanged between a hidden field and its JSON; only `value` is required, the
 * others may be absent.
 */
#include "model/sdk/inputfields/hidden_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<HiddenInputField> HiddenInputField::fromMap(const Json &item)
{
    return readKind<HiddenInputField>(item);
}

void HiddenInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("value", value);
    visitor.member("readOnly", readOnly);
}
