#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A token type number or value without a known token type.
class UnknownTokenTypeException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700013;

    explicit UnknownTokenTypeException(std::optional<QString> serviceName = std::nullopt,
                                       std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("UNKNOWN_TOKEN_TYPE"), std::move(serviceName),
                                  std::move(message))
    {}
};
