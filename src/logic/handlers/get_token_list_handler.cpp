/*
 * Lists the tokens in state TS_PERSONALIZED; the service is kept out of the query and labels the
 * exception on failure.
 */
#include "logic/handlers/get_token_list_handler.h"

QCoro::Task<GetTokenListResponse> GetTokenListHandler::handle() const
{
    return [](KyvSdk &sdk, std::optional<Service> service,
              KyvLogger logger) -> QCoro::Task<GetTokenListResponse> {
        auto answer = co_await sdk.getTokenList(TokenState::TS_PERSONALIZED);
        co_return checked(std::move(answer), service, logger);
    }(_sdk, _service, _logger);
}
