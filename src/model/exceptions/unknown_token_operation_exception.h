/*
 * Ties the code 700016 and the name UNKNOWN_TOKEN_OPERATION to one exception type; a thrower may
 * leave out service name and message, and the base then receives nullopt for them.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A token operation without a wire text.
class UnknownTokenOperationException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700016;

    explicit UnknownTokenOperationException(std::optional<QString> serviceName = std::nullopt,
                                            std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNKNOWN_TOKEN_OPERATION"),
                                  std::move(serviceName), std::move(message))
    {}
};
