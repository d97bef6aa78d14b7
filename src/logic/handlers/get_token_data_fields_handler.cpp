/*
 * Passes a copy of the stored operation to KyvSdk::getTokenDataFields, so the handler keeps its
 * own for another call; an unsuccessful answer throws.
 */
#include "logic/handlers/get_token_data_fields_handler.h"

QCoro::Task<GetTokenDataFieldsResponse> GetTokenDataFieldsHandler::handle() const
{
    return
        [](KyvSdk &sdk, KyvSdk::Json operation, KyvLogger logger) -> QCoro::Task<GetTokenDataFieldsResponse> {
            auto answer = co_await sdk.getTokenDataFields(std::move(operation));
            co_return checked(std::move(answer), std::nullopt, logger);
        }(_sdk, _operation, _logger);
}
