#pragma once

#include "model/sdk/sdk_response.h"
#include "model/sdk/transaction_data.h"

// The answer of initRequest and processRequest.
class ResponseDTO : public SdkResponse
{
public:
    // Only logged.
    std::optional<QString> senderId;
    std::optional<TransactionData> transactionData;

    static ResponseDTO fromString(const QString &text);
    QString toString() const;
};
