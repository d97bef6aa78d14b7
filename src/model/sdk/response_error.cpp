/*
 * Reads the engine's error object and gives typed access to its free-form parameters. Reading the
 * object is strict and throws, while the later parameter lookups are lenient and answer nothing
 * for a value of the wrong type.
 */
#include "model/sdk/response_error.h"

#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

#include <limits>

ResponseError ResponseError::fromMap(const Json &map)
{
    if (JsonReader::isAbsent(map, "errorCode"))
        throw InvalidSdkResponseException(std::nullopt,
                                          QStringLiteral("Mandatory parameter 'errorCode' is null"));
    ResponseError error;
    const qint64 code = JsonReader::toInt(map.at("errorCode"));
    // Checked in 64 bits before narrowing: 2147483648 does not fit a 32-bit int and raises a type
    // error instead of wrapping.
    if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
        JsonReader::throwTypeError("'errorCode' out of range");
    error.errorCode = static_cast<int>(code);
    error.errorMessage = JsonReader::optionalString(map, "errorMessage");
    if (!JsonReader::isAbsent(map, "parameters")) {
        JsonReader::requireObject(map.at("parameters"), "'parameters'");
        // Copied, so the parameters outlive the decoded answer.
        error.parameters = map.at("parameters");
    }
    return error;
}

// Unlike JsonReader::toInt, this never throws for an unsuitable value: text, 1.5 and integers
// above the qint64 maximum all give nothing.
std::optional<qint64> ResponseError::intParameter(const char *key) const
{
    if (!parameters || JsonReader::isAbsent(*parameters, key))
        return std::nullopt;
    const Json &value = parameters->at(key);
    if (!value.is_number_integer())
        return std::nullopt;
    // Must precede the signed read below, which would turn such a large value negative.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return value.get<std::int64_t>();
}

// Only a JSON true or false counts; 1 or "true" gives nothing.
std::optional<bool> ResponseError::boolParameter(const char *key) const
{
    if (!parameters || JsonReader::isAbsent(*parameters, key))
        return std::nullopt;
    const Json &value = parameters->at(key);
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

QString ResponseError::toString() const
{
    return LogTextForm()
        .add("errorCode", QString::number(errorCode))
        .add("errorMessage", LogTextForm::text(errorMessage))
        .add("parameters", parameters ? JsonReader::dump(*parameters) : LogTextForm::null())
        .toString();
}
