#include "model/sdk/inputfields/date_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<DateInputField> DateInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<DateInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::optionalString(item, "label");
    field->value = JsonReader::optionalString(item, "value");
    field->readOnly = JsonReader::optionalBool(item, "readOnly");
    field->tooltip = JsonReader::optionalString(item, "tooltip");
    field->optional = JsonReader::optionalBool(item, "optional");
    field->validationPattern = JsonReader::optionalString(item, "validationPattern");
    return field;
}

InputField::Json DateInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    putIfSet(map, "label", label);
    putIfSet(map, "value", value);
    putIfSet(map, "readOnly", readOnly);
    putIfSet(map, "tooltip", tooltip);
    putIfSet(map, "optional", optional);
    putIfSet(map, "validationPattern", validationPattern);
    return map;
}
