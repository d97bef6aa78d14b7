/*
 * Declares a handler without inputs, whose handle() requests the log afresh on each call.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/log_dto.h"

// The engine's own log.
class GetLogHandler : public OperationHandler
{
public:
    GetLogHandler() : OperationHandler(QStringLiteral("GetLogHandler")) {}

    QCoro::Task<LogDTO> handle() const;
};
