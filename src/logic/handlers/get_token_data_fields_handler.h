#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/get_token_data_fields_response.h"

// The inputs the engine asks for a token and an operation.
class GetTokenDataFieldsHandler : public OperationHandler
{
public:
    explicit GetTokenDataFieldsHandler(KyvSdk::Json operation)
        : OperationHandler(QStringLiteral("GetTokenDataFieldsHandler")), _operation(std::move(operation))
    {}

    QCoro::Task<GetTokenDataFieldsResponse> handle() const;

private:
    KyvSdk::Json _operation;
};
