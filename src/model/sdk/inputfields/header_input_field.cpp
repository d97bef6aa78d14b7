#include "model/sdk/inputfields/header_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<HeaderInputField> HeaderInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<HeaderInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::requiredString(item, "label");
    return field;
}

InputField::Json HeaderInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    map["label"] = toJson(label);
    return map;
}
