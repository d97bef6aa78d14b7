#include "model/sdk/inputfields/text_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<TextInputField> TextInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<TextInputField>();
    field->readMembers(item);
    return field;
}

void TextInputField::readMembers(const Json &item)
{
    type = JsonReader::requiredString(item, "type");
    name = JsonReader::optionalString(item, "name");
    label = JsonReader::optionalString(item, "label");
    value = JsonReader::optionalString(item, "value");
    readOnly = JsonReader::optionalBool(item, "readOnly");
    tooltip = JsonReader::optionalString(item, "tooltip");
    optional = JsonReader::optionalBool(item, "optional");
    maxLength = JsonReader::optionalInt(item, "maxLength");
    validationPattern = JsonReader::optionalString(item, "validationPattern");
}

InputField::Json TextInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    putIfSet(map, "label", label);
    putIfSet(map, "value", value);
    putIfSet(map, "readOnly", readOnly);
    putIfSet(map, "tooltip", tooltip);
    putIfSet(map, "optional", optional);
    putIfSet(map, "maxLength", maxLength);
    putIfSet(map, "validationPattern", validationPattern);
    return map;
}

bool TextInputField::isConfirmable() const
{
    if (isOptional())
        return true;
    return value && !value->isEmpty() &&
           matchesValidationPattern(value, validationPattern, &_inconclusivePatternLogged);
}
