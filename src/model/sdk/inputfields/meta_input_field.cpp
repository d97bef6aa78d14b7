/*
 * Reads and writes a meta item through one member list, whose plain types make a missing member an
 * error.
 */
#include "model/sdk/inputfields/meta_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<MetaInputField> MetaInputField::fromMap(const Json &item)
{
    return readKind<MetaInputField>(item);
}

void MetaInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("value", value);
    visitor.member("readOnly", readOnly);
}
