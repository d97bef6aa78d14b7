#pragma once

#include "model/exceptions/kyv_application_exception.h"

// An engine answer lacks a key the client cannot do without.
class InvalidSdkResponseException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700012;

    explicit InvalidSdkResponseException(std::optional<QString> serviceName = std::nullopt,
                                         std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("INVALID_SDK_RESPONSE"), std::move(serviceName),
                                  std::move(message))
    {}
};
