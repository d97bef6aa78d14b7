/*
 * Awaits KyvSdk::closeApi and passes the answer through checked, so an unsuccessful close surfaces
 * as an exception naming the service, if given.
 */
#include "logic/handlers/close_api_handler.h"

QCoro::Task<OperationResult> CloseApiHandler::handle() const
{
    return [](KyvSdk &sdk, std::optional<Service> service, KyvLogger logger) -> QCoro::Task<OperationResult> {
        auto answer = co_await sdk.closeApi();
        co_return checked(std::move(answer), service, logger);
    }(_sdk, _service, _logger);
}
