#include "model/sdk/inputfields/link_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<LinkInputField> LinkInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<LinkInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::optionalString(item, "label");
    field->value = JsonReader::optionalString(item, "value");
    field->tooltip = JsonReader::optionalString(item, "tooltip");
    return field;
}

InputField::Json LinkInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    putIfSet(map, "label", label);
    putIfSet(map, "value", value);
    putIfSet(map, "tooltip", tooltip);
    return map;
}
