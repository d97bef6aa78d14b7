/*
 * Queries tokens by state, types and service; the service is copied into the query, not moved,
 * because checked needs it afterwards to label a failure.
 */
#include "logic/handlers/get_token_list_with_filters_handler.h"

QCoro::Task<GetTokenListResponse> GetTokenListWithFiltersHandler::handle() const
{
    return [](KyvSdk &sdk, TokenState tokenState, std::optional<QList<TokenType>> tokenTypes,
              std::optional<Service> service, KyvLogger logger) -> QCoro::Task<GetTokenListResponse> {
        auto answer = co_await sdk.getTokenList(tokenState, service, std::move(tokenTypes));
        co_return checked(std::move(answer), service, logger);
    }(_sdk, _tokenState, _tokenTypes, _service, _logger);
}
