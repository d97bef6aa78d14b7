#pragma once

#include "model/exceptions/kyv_application_exception.h"

// No token on this device may answer an authentication of the service.
class NoTokensForAuthenticationAvailableException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700001;

    explicit NoTokensForAuthenticationAvailableException(std::optional<QString> serviceName = std::nullopt,
                                                         std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("NO_TOKENS_FOR_AUTHENTICATION"),
                                  std::move(serviceName), std::move(message))
    {}
};
