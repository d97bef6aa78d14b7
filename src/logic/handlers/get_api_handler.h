#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/operation_result.h"

// Opens the engine: getProvisionedApi with the stored configuration, or getUnprovisionedApi.
class GetApiHandler : public OperationHandler
{
public:
    GetApiHandler() : OperationHandler(QStringLiteral("GetApiHandler")) {}

    QCoro::Task<OperationResult> handle() const;
};
