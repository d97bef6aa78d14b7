#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A phone whose system has been rooted or jailbroken: requests are refused on it.
class RootedDeviceException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700008;

    explicit RootedDeviceException(std::optional<QString> serviceName = std::nullopt,
                                   std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("ROOTED_DEVICE"), std::move(serviceName),
                                  std::move(message))
    {}
};
