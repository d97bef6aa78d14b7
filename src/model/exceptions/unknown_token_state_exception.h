/*
 * Ties the code 700015 and the name UNKNOWN_TOKEN_STATE to one exception type, which adds no state
 * of its own and hands its two optional details on to the base.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A token state number the client does not know.
class UnknownTokenStateException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700015;

    explicit UnknownTokenStateException(std::optional<QString> serviceName = std::nullopt,
                                        std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNKNOWN_TOKEN_STATE"), std::move(serviceName),
                                  std::move(message))
    {}
};
