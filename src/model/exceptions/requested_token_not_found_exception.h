#pragma once

#include "model/exceptions/kyv_application_exception.h"

// The one token the service accepts is not on this device.
class RequestedTokenNotFoundException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700004;

    explicit RequestedTokenNotFoundException(std::optional<QString> serviceName = std::nullopt,
                                             std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("REQUESTED_TOKEN_NOT_FOUND"),
                                  std::move(serviceName), std::move(message))
    {}
};
