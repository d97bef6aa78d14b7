#include "model/sdk/inputfields/fixed_text_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<FixedTextInputField> FixedTextInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<FixedTextInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::requiredString(item, "label");
    return field;
}

InputField::Json FixedTextInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    map["label"] = toJson(label);
    return map;
}
