/*
 * Ties code 700005 to its error name and leaves storage and text to the base class.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A request link or scanned code cannot be read.
class InvalidQrCodeException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700005;

    // A single string is taken as the service name; pass std::nullopt first to give only a detail.
    explicit InvalidQrCodeException(std::optional<QString> serviceName = std::nullopt,
                                    std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("INVALID_QR_CODE"), std::move(serviceName),
                                  std::move(message))
    {}
};
