/*
 * Names the members exchanged between a heading and its JSON, with `name` optional and `label`
 * required.
 */
#include "model/sdk/inputfields/header_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<HeaderInputField> HeaderInputField::fromMap(const Json &item)
{
    return readKind<HeaderInputField>(item);
}

void HeaderInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
}
