/*
 * Turns engine text into a JSON document and reads typed values out of it, raising the JSON
 * library's own exception types on failure. The keyed readers first ask isAbsent, then fetch the
 * value and check its type, so the lookup by key cannot fail on a missing member. The string
 * readers all end in toUtf8, which lends a view into the document; the QString forms copy from
 * that view.
 */
#include "model/sdk/json_reader.h"

#include <limits>

using Json = JsonReader::Json;

namespace {

QString fromUtf8(std::string_view text)
{
    // The size is passed explicitly because a view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Json JsonReader::decode(const QByteArray &utf8)
{
    // The outermost container is reported with depth 0, so 128 nested levels pass and the 129th,
    // reported with depth 128, throws.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxNestingDepth)
            throw Json::parse_error::create(
                101, 0, "JSON nesting deeper than " + std::to_string(maxNestingDepth), nullptr);
        // Returning false would drop the element from the document instead of keeping it.
        return true;
    };
    return Json::parse(utf8.constBegin(), utf8.constEnd(), limitDepth);
}

bool JsonReader::isAbsent(const Json &object, const char *key)
{
    // A value that is no object counts as lacking every key, so callers that must tell the two
    // apart call requireObject first.
    if (!object.is_object())
        return true;
    const auto it = object.find(key);
    return it == object.end() || it->is_null();
}

std::optional<QString> JsonReader::optionalString(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    return toQString(object.at(key));
}

std::optional<bool> JsonReader::optionalBool(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    const Json &value = object.at(key);
    if (!value.is_boolean())
        throwTypeError(std::string("'") + key + "' must be a boolean, not " + value.type_name());
    return value.get<bool>();
}

std::optional<qint64> JsonReader::optionalInt(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    return toInt(object.at(key));
}

QString JsonReader::requiredString(const Json &object, const char *key)
{
    return fromUtf8(requiredUtf8(object, key));
}

std::string_view JsonReader::requiredUtf8(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        throwTypeError(std::string("'") + key + "' must be a string, not null");
    return toUtf8(object.at(key));
}

bool JsonReader::requiredBool(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        throwTypeError(std::string("'") + key + "' must be a boolean, not null");
    // The dereference holds: absence was ruled out above, and a wrong type throws inside
    // optionalBool.
    return *optionalBool(object, key);
}

QString JsonReader::toQString(const Json &value)
{
    return fromUtf8(toUtf8(value));
}

std::string_view JsonReader::toUtf8(const Json &value)
{
    if (!value.is_string())
        throwTypeError(std::string("expected a string, not ") + value.type_name());
    // Taken by reference, since a view of a copied string would dangle on return.
    return value.get_ref<const std::string &>();
}

qint64 JsonReader::toInt(const Json &value)
{
    // Unsigned values come first because is_number_integer is true for them too:
    // 9223372036854775807 passes, while 9223372036854775808 would turn negative in the cast and is
    // refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throwTypeError("integer out of range");
        return static_cast<qint64>(number);
    }
    // Numbers held as floating point fail here, even 1.0.
    if (!value.is_number_integer())
        throwTypeError(std::string("expected an integer, not ") + value.type_name());
    return value.get<std::int64_t>();
}

void JsonReader::requireObject(const Json &value, const std::string &what)
{
    if (!value.is_object())
        throwTypeError(what + " must be an object, not " + value.type_name());
}

void JsonReader::requireArray(const Json &value, const std::string &what)
{
    if (!value.is_array())
        throwTypeError(what + " must be a list, not " + value.type_name());
}

void JsonReader::throwTypeError(const std::string &message)
{
    throw Json::type_error::create(302, message, nullptr);
}

QString JsonReader::dump(const Json &value)
{
    // An indent of -1 gives a single line; the replace handler is needed because the default one
    // throws on invalid UTF-8.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}
