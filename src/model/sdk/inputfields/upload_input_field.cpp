#include "model/sdk/inputfields/upload_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<UploadInputField> UploadInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<UploadInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::requiredString(item, "label");
    field->optional = JsonReader::optionalBool(item, "optional");
    return field;
}

InputField::Json UploadInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    map["label"] = toJson(label);
    putIfSet(map, "value", value);
    return map;
}
