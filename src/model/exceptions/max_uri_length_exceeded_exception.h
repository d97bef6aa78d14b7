/*
 * Ties the code 700007 and the name MAX_URI_LENGTH_EXCEEDED to a type of its own, so that a
 * handler can catch this failure alone or together with every other KyvApplicationException.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A request link is longer than allowed.
class MaxUriLengthExceededException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700007;

    explicit MaxUriLengthExceededException(std::optional<QString> serviceName = std::nullopt,
                                           std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("MAX_URI_LENGTH_EXCEEDED"),
                                  std::move(serviceName), std::move(message))
    {}
};
