#pragma once

#include "model/exceptions/kyv_application_exception.h"

// The engine named a use case the client does not know.
class UnknownUseCaseException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700010;

    explicit UnknownUseCaseException(std::optional<QString> serviceName = std::nullopt,
                                     std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNKNOWN_USE_CASE"), std::move(serviceName),
                                  std::move(message))
    {}
};
