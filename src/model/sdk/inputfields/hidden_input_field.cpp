#include "model/sdk/inputfields/hidden_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<HiddenInputField> HiddenInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<HiddenInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->value = JsonReader::requiredString(item, "value");
    field->readOnly = JsonReader::optionalBool(item, "readOnly");
    return field;
}

InputField::Json HiddenInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    map["value"] = toJson(value);
    putIfSet(map, "readOnly", readOnly);
    return map;
}
