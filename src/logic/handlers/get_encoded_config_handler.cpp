/*
 * Fetches the encoded configuration through KyvSdk and throws, with no service name, when the
 * answer reports failure.
 */
#include "logic/handlers/get_encoded_config_handler.h"

QCoro::Task<EncodedConfig> GetEncodedConfigHandler::handle() const
{
    return [](KyvSdk &sdk, KyvLogger logger) -> QCoro::Task<EncodedConfig> {
        auto answer = co_await sdk.getEncodedConfig();
        co_return checked(std::move(answer), std::nullopt, logger);
    }(_sdk, _logger);
}
