#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The engine's description of a failure.
class ResponseError
{
public:
    using Json = nlohmann::ordered_json;

    int errorCode = 0;
    // The engine's own description; for logs only.
    std::optional<QString> errorMessage;
    // An object; the client reads "remainingRetries" and "waitTimeInMillis".
    std::optional<Json> parameters;

    // Requires "errorCode" (InvalidSdkResponseException otherwise); wrong JSON types raise a type error.
    static ResponseError fromMap(const Json &map);

    // An integer parameter, or nothing when absent or of another type.
    std::optional<qint64> intParameter(const char *key) const;
    std::optional<bool> boolParameter(const char *key) const;

    QString toString() const;
};
