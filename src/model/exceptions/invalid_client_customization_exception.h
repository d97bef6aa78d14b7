/*
 * Ties code 700011 to its error name and hands the optional service name and detail to the base
 * class.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A service's customization cannot be read.
class InvalidClientCustomizationException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700011;

    // With no detail, toString gives "INVALID_CLIENT_CUSTOMIZATION (700011)".
    explicit InvalidClientCustomizationException(std::optional<QString> serviceName = std::nullopt,
                                                 std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("INVALID_CLIENT_CUSTOMIZATION"),
                                  std::move(serviceName), std::move(message))
    {}
};
