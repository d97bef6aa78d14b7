/*
 * Fetches the engine's log through KyvSdk; an unsuccessful answer becomes an exception without a
 * service name.
 */
#include "logic/handlers/get_log_handler.h"

QCoro::Task<LogDTO> GetLogHandler::handle() const
{
    return [](KyvSdk &sdk, KyvLogger logger) -> QCoro::Task<LogDTO> {
        auto answer = co_await sdk.getLog();
        co_return checked(std::move(answer), std::nullopt, logger);
    }(_sdk, _logger);
}
