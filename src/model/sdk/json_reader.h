#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// Strict reading of decoded engine answers. A key of the wrong JSON type raises the JSON library's
// type error (a std::exception outside both exception families); missing or null counts as absent.
class JsonReader
{
public:
    using Json = nlohmann::ordered_json;

    // Objects and lists nested deeper than this fail decoding, so that no later step can exhaust the stack.
    static constexpr int maxNestingDepth = 128;

    // Decodes a JSON text of any kind; fails with the JSON library's parse error (its out-of-range error for
    // a number too large for a double).
    static Json decode(const QByteArray &utf8);
    static Json decode(const QString &text) { return decode(text.toUtf8()); }

    // True when `object` has no `key` or holds null there.
    static bool isAbsent(const Json &object, const char *key);

    static std::optional<QString> optionalString(const Json &object, const char *key);
    static std::optional<bool> optionalBool(const Json &object, const char *key);
    static std::optional<qint64> optionalInt(const Json &object, const char *key);
    // Like the optional forms, but a missing or null value is a type error too.
    static QString requiredString(const Json &object, const char *key);
    static bool requiredBool(const Json &object, const char *key);
    // requiredString's text as the JSON value holds it (UTF-8, not checked), valid while `object` is.
    static std::string_view requiredUtf8(const Json &object, const char *key);

    static QString toQString(const Json &value);
    // toQString's text as the JSON value holds it (UTF-8, not checked), valid while `value` is.
    static std::string_view toUtf8(const Json &value);
    static qint64 toInt(const Json &value);
    static void requireObject(const Json &value, const std::string &what);
    static void requireArray(const Json &value, const std::string &what);

    [[noreturn]] static void throwTypeError(const std::string &message);

    // Compact JSON text of `value`; text that is not valid UTF-8 is replaced, never a failure.
    static QString dump(const Json &value);
};
