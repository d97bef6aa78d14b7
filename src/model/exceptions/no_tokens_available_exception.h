/*
 * Ties the code 700002 and the name NO_TOKENS_AVAILABLE to one exception type, so that callers can
 * tell this case from other application failures by type as well as by number.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// No token on this device may answer the request.
class NoTokensAvailableException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700002;

    explicit NoTokensAvailableException(std::optional<QString> serviceName = std::nullopt,
                                        std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("NO_TOKENS_AVAILABLE"), std::move(serviceName),
                                  std::move(message))
    {}
};
