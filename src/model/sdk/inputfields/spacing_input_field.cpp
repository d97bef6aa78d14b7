#include "model/sdk/inputfields/spacing_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<SpacingInputField> SpacingInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<SpacingInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    return field;
}

InputField::Json SpacingInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    return map;
}
