/*
 * Keeps the filter of a token query from construction until handle() copies it into the running
 * coroutine.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/get_token_list_response.h"
#include "model/sdk/token_state.h"
#include "model/sdk/token_type.h"

#include <QList>

// The tokens of one state, optionally only of some types and of one service.
class GetTokenListWithFiltersHandler : public OperationHandler
{
public:
    GetTokenListWithFiltersHandler(TokenState tokenState,
                                   std::optional<QList<TokenType>> tokenTypes = std::nullopt,
                                   std::optional<Service> service = std::nullopt)
        : OperationHandler(QStringLiteral("GetTokenListWithFiltersHandler"))
        , _tokenState(tokenState)
        , _tokenTypes(std::move(tokenTypes))
        , _service(std::move(service))
    {}

    QCoro::Task<GetTokenListResponse> handle() const;

private:
    TokenState _tokenState;
    // Absent leaves the type filter out of the query; an empty list is still sent, as an empty
    // array.
    std::optional<QList<TokenType>> _tokenTypes;
    // Serves twice: its serviceId narrows the query and its serviceName labels a failure.
    std::optional<Service> _service;
};
