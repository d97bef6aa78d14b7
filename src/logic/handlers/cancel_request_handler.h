/*
 * Pairs the cancellation with an optional service that is handed to the check of the engine's
 * answer; built without one, it passes nullopt.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/operation_result.h"

// Cancels the request the engine opened last.
class CancelRequestHandler : public OperationHandler
{
public:
    explicit CancelRequestHandler(std::optional<Service> service = std::nullopt)
        : OperationHandler(QStringLiteral("CancelRequestHandler")), _service(std::move(service))
    {}

    QCoro::Task<OperationResult> handle() const;

private:
    std::optional<Service> _service;
};
