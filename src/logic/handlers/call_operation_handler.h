#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/token_operation_response.h"

// A token operation (change or reset a PIN, delete a token) as the operation object names it.
class CallOperationHandler : public OperationHandler
{
public:
    explicit CallOperationHandler(KyvSdk::Json operation)
        : OperationHandler(QStringLiteral("CallOperationHandler")), _operation(std::move(operation))
    {}

    QCoro::Task<TokenOperationResponse> handle() const;

private:
    KyvSdk::Json _operation;
};
