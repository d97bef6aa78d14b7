#pragma once

#include "model/sdk/response_error.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The envelope of every engine answer: the engine's verdict and, on failure, its error.
class SdkResponse
{
public:
    using Json = nlohmann::ordered_json;

    bool success = false;
    std::optional<ResponseError> error;

    // Decodes an answer text; it must be a JSON object (the JSON library's parse or type error otherwise).
    static Json stringToMap(const QString &text);
    // Requires "success" to be present and not null (InvalidSdkResponseException otherwise).
    static void validateMap(const Json &map);

protected:
    // Reads "error" (when present and not null) into `error`.
    void _readError(const Json &map);
    // Reads "success" as a boolean into `success`.
    void _readSuccess(const Json &map);
    // Decodes, validates and reads the error: the steps before a message reads its own keys.
    static Json _beginParse(const QString &text, SdkResponse &response);
};
