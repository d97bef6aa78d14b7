/*
 * Builds a link field through readKind, whose reading follows the member order in visitMembers;
 * toMap() writes in that same order.
 */
#include "model/sdk/inputfields/link_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<LinkInputField> LinkInputField::fromMap(const Json &item)
{
    return readKind<LinkInputField>(item);
}

void LinkInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
    visitor.member("value", value);
    visitor.member("tooltip", tooltip);
}
