#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/operation_result.h"

// Closes the engine; callers run it after every flow, also after a failure.
class CloseApiHandler : public OperationHandler
{
public:
    explicit CloseApiHandler(std::optional<Service> service = std::nullopt)
        : OperationHandler(QStringLiteral("CloseApiHandler")), _service(std::move(service))
    {}

    QCoro::Task<OperationResult> handle() const;

private:
    std::optional<Service> _service;
};
