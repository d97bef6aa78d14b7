/*
 * Runs the stored operation in a coroutine that holds its own operation and logger, so neither
 * depends on the handler's lifetime.
 */
#include "logic/handlers/call_operation_handler.h"

QCoro::Task<TokenOperationResponse> CallOperationHandler::handle() const
{
    return [](KyvSdk &sdk, KyvSdk::Json operation, KyvLogger logger) -> QCoro::Task<TokenOperationResponse> {
        auto answer = co_await sdk.callOperation(std::move(operation));
        co_return checked(std::move(answer), std::nullopt, logger);
    }(_sdk, _operation, _logger);
}
