/*
 * Sends the stored inputs and the chosen token to the engine; the service stays out of the call
 * and labels a failure.
 */
#include "logic/handlers/process_request_handler.h"

QCoro::Task<ResponseDTO> ProcessRequestHandler::handle() const
{
    return [](KyvSdk &sdk, InputFieldList userInput, InputFieldList tokenInput, KyvSdk::Json selectedToken,
              std::optional<Service> service, KyvLogger logger) -> QCoro::Task<ResponseDTO> {
        // These are the coroutine's own copies, so moving them leaves the handler's fields intact.
        auto answer = co_await sdk.processRequest(std::move(userInput), std::move(tokenInput),
                                                  std::move(selectedToken));
        co_return checked(std::move(answer), service, logger);
    }(_sdk, _userInput, _tokenInput, _selectedToken, _service, _logger);
}
