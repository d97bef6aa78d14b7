/*
 * Declares a handler without inputs: handle() asks the engine anew on each call and keeps no
 * configuration itself.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/encoded_config.h"

// The engine's encoded server configuration.
class GetEncodedConfigHandler : public OperationHandler
{
public:
    GetEncodedConfigHandler() : OperationHandler(QStringLiteral("GetEncodedConfigHandler")) {}

    QCoro::Task<EncodedConfig> handle() const;
};
