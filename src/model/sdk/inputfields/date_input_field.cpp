/*
 * Names the members of a date field once, in visitMembers, for reading and writing alike; a member
 * left out there would be neither filled from JSON nor written to it.
 */
#include "model/sdk/inputfields/date_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<DateInputField> DateInputField::fromMap(const Json &item)
{
    return readKind<DateInputField>(item);
}

void DateInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
    visitor.member("value", value);
    visitor.member("readOnly", readOnly);
    visitor.member("tooltip", tooltip);
    visitor.member("optional", optional);
    visitor.member("validationPattern", validationPattern);
}
