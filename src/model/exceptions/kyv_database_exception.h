/*
 * Ties code 700003 to its error name, with the service name and detail optional.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A database operation failed.
class KyvDatabaseException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700003;

    // With the detail "disk full", toString gives "DATABASE_ERROR (700003): disk full".
    explicit KyvDatabaseException(std::optional<QString> serviceName = std::nullopt,
                                  std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("DATABASE_ERROR"), std::move(serviceName),
                                  std::move(message))
    {}
};
