#include "model/sdk/sdk_response.h"

#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/sdk/json_reader.h"

#include <nlohmann/json.hpp>

SdkResponse::Json SdkResponse::stringToMap(const QString &text)
{
    Json map = JsonReader::decode(text);
    JsonReader::requireObject(map, "an engine answer");
    return map;
}

void SdkResponse::validateMap(const Json &map)
{
    // Checks presence only; the boolean type is checked in _readSuccess.
    if (JsonReader::isAbsent(map, "success"))
        throw InvalidSdkResponseException(std::nullopt,
                                          QStringLiteral("Mandatory parameter 'success' is null"));
}

void SdkResponse::_readError(const Json &map)
{
    if (JsonReader::isAbsent(map, "error"))
        return;
    const Json &value = map.at("error");
    JsonReader::requireObject(value, "'error'");
    error = ResponseError::fromMap(value);
}

void SdkResponse::_readSuccess(const Json &map)
{
    success = JsonReader::requiredBool(map, "success");
}

SdkResponse::Json SdkResponse::_beginParse(const QString &text, SdkResponse &response)
{
    Json map = stringToMap(text);
    // Runs before the error is read, so a missing "success" is reported ahead of a malformed
    // "error".
    validateMap(map);
    response._readError(map);
    return map;
}
