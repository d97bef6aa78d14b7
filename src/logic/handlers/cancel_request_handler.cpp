/*
 * Awaits the engine's cancellation in a coroutine holding its own service and logger, then passes
 * the answer through checked().
 */
#include "logic/handlers/cancel_request_handler.h"

QCoro::Task<OperationResult> CancelRequestHandler::handle() const
{
    return [](KyvSdk &sdk, std::optional<Service> service, KyvLogger logger) -> QCoro::Task<OperationResult> {
        auto answer = co_await sdk.cancelRequest();
        co_return checked(std::move(answer), service, logger);
    }(_sdk, _service, _logger);
}
