/*
 * Supplies the text kind's member list and confirmation rule, which the numeric, password and text
 * area kinds inherit.
 */
#include "model/sdk/inputfields/text_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<TextInputField> TextInputField::fromMap(const Json &item)
{
    return readKind<TextInputField>(item);
}

void TextInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
    visitor.member("value", value);
    visitor.member("readOnly", readOnly);
    visitor.member("tooltip", tooltip);
    visitor.member("optional", optional);
    visitor.member("maxLength", maxLength);
    visitor.member("validationPattern", validationPattern);
}

bool TextInputField::isConfirmable() const
{
    // An optional field passes before its pattern is looked at, so text that does not match it
    // holds nothing up.
    if (isOptional())
        return true;
    return value && !value->isEmpty() &&
           matchesValidationPattern(value, validationPattern, &_inconclusivePatternLogged);
}
