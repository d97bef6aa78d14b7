/*
 * Ties the code 700006 and the name UNSUPPORTED_OS_VERSION to one exception type, so that a
 * handler can single it out before a more general catch of KyvApplicationException takes it.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// The operating system is older than the service requires.
class UnsupportedOSVersionException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700006;

    explicit UnsupportedOSVersionException(std::optional<QString> serviceName = std::nullopt,
                                           std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNSUPPORTED_OS_VERSION"), std::move(serviceName),
                                  std::move(message))
    {}
};
