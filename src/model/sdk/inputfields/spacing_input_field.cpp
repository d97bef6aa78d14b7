/*
 * Names the single member of a spacing item, which reading and writing both go through.
 */
#include "model/sdk/inputfields/spacing_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<SpacingInputField> SpacingInputField::fromMap(const Json &item)
{
    return readKind<SpacingInputField>(item);
}

void SpacingInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
}
