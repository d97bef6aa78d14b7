/*
 * Ties the code 700014 and the name MISSING_TRANSACTION_DATA to one exception type; service name
 * and message are optional and are moved on to the base, which takes all four values.
 */
#pragma once

#include "model/exceptions/kyv_application_exception.h"

// A successful request answer without its transaction data.
class MissingTransactionDataException : public KyvApplicationException
{
public:
    static constexpr int errorCode = 700014;

    explicit MissingTransactionDataException(std::optional<QString> serviceName = std::nullopt,
                                             std::optional<QString> message = std::nullopt)
        : KyvApplicationException(errorCode, QStringLiteral("MISSING_TRANSACTION_DATA"),
                                  std::move(serviceName), std::move(message))
    {}
};
