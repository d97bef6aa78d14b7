/*
 * Reads the type, name and value of a kept raw item leniently, so that a member that is missing or
 * not text comes back absent instead of raising an error.
 */
#include "model/sdk/inputfields/invalid_input_field.h"

#include "model/sdk/json_reader.h"

namespace {

std::optional<QString> textMember(const InputField::Json &map, const char *key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return std::nullopt;
    return JsonReader::toQString(*it);
}

} // namespace

// The base class is initialised before map, so the type is read from item before the move takes
// its content away.
InvalidInputField::InvalidInputField(Json item)
    : InputField(textMember(item, "type").value_or(QString::fromLatin1(typeName))), map(std::move(item))
{}

std::optional<QString> InvalidInputField::getName() const
{
    return textMember(map, "name");
}

std::optional<QString> InvalidInputField::getValue() const
{
    return textMember(map, "value");
}

QString InvalidInputField::toString() const
{
    Json shown = Json::object();
    shown["type"] = toJson(type);
    if (const std::optional<QString> name = getName())
        shown["name"] = toJson(*name);
    return JsonReader::dump(shown);
}
