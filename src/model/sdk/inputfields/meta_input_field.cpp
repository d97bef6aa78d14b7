#include "model/sdk/inputfields/meta_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<MetaInputField> MetaInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<MetaInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::requiredString(item, "name");
    field->value = JsonReader::requiredString(item, "value");
    field->readOnly = JsonReader::requiredBool(item, "readOnly");
    return field;
}

InputField::Json MetaInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    map["name"] = toJson(name);
    map["value"] = toJson(value);
    map["readOnly"] = readOnly;
    return map;
}
