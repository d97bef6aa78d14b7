/*
 * Awaits KyvSdk::getApi and hands back its result; an unsuccessful answer is thrown without a
 * service name.
 */
#include "logic/handlers/get_api_handler.h"

QCoro::Task<OperationResult> GetApiHandler::handle() const
{
    return [](KyvSdk &sdk, KyvLogger logger) -> QCoro::Task<OperationResult> {
        auto answer = co_await sdk.getApi();
        co_return checked(std::move(answer), std::nullopt, logger);
    }(_sdk, _logger);
}
