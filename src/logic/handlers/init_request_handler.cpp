/*
 * Opens a link's request through KyvSdk and checks the answer twice, first for success, then for
 * transaction data.
 */
#include "logic/handlers/init_request_handler.h"

#include "model/exceptions/missing_transaction_data_exception.h"

QCoro::Task<ResponseDTO> InitRequestHandler::handle() const
{
    return [](KyvSdk &sdk, QUrl uri, std::optional<QString> pushId,
              KyvLogger logger) -> QCoro::Task<ResponseDTO> {
        auto received = co_await sdk.initRequest(std::move(uri), std::move(pushId));
        ResponseDTO answer = checked(std::move(received), std::nullopt, logger);
        // Tested after checked, so an engine failure is reported as such and not as missing data.
        if (!answer.transactionData)
            throw MissingTransactionDataException();
        co_return answer;
    }(_sdk, _uri, _pushId, _logger);
}
