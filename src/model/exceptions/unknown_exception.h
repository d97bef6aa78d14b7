#pragma once

#include "model/exceptions/kyv_application_exception.h"

#include <exception>

// Any failure outside both exception families, wrapped with the failure's text as its detail.
class UnknownException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 799999;

    explicit UnknownException(std::optional<QString> serviceName = std::nullopt,
                              std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNKNOWN_ERROR"), std::move(serviceName),
                                  std::move(message))
    {}

    // Wraps `failure` with its what() text as the detail.
    static UnknownException wrapping(const std::exception &failure,
                                     std::optional<QString> serviceName = std::nullopt)
    {
        return UnknownException(std::move(serviceName), QString::fromUtf8(failure.what()));
    }
};
