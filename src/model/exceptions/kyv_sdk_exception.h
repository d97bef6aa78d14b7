#pragma once

#include "model/sdk/response_error.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// An engine answer whose "success" is false. The code is the engine's error code, or 699999 when the engine
// failed without an error object.
class KyvSdkException : public std::exception
{
public:
    static constexpr int codeWithoutError = 699999;

    explicit KyvSdkException(std::optional<ResponseError> error,
                             std::optional<QString> serviceName = std::nullopt);

    const std::optional<ResponseError> &error() const { return _error; }
    const std::optional<QString> &serviceName() const { return _serviceName; }
    int code() const { return _error ? _error->errorCode : codeWithoutError; }

    // "KyvSdkException: {errorCode: 640004, errorMessage: ...}", without the message part when there is none.
    QString toString() const;
    const char *what() const noexcept override { return _what.c_str(); }

private:
    std::optional<ResponseError> _error;
    std::optional<QString> _serviceName;
    std::string _what;
};
