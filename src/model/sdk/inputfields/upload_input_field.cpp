/*
 * Reads and writes an upload item by two separate lists, since its JSON form differs by direction.
 */
#include "model/sdk/inputfields/upload_input_field.h"

#include "model/sdk/json_reader.h"

std::shared_ptr<UploadInputField> UploadInputField::fromMap(const Json &item)
{
    return readKind<UploadInputField>(item);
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

// A new member must be added here to be read and in toMap() to be written.
void UploadInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
    visitor.member("optional", optional);
}
