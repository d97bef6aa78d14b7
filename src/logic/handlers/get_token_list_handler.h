#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/get_token_list_response.h"

// The personalized tokens, without any filter; the service only names the failure.
class GetTokenListHandler : public OperationHandler
{
public:
    explicit GetTokenListHandler(std::optional<Service> service = std::nullopt)
        : OperationHandler(QStringLiteral("GetTokenListHandler")), _service(std::move(service))
    {}

    QCoro::Task<GetTokenListResponse> handle() const;

private:
    std::optional<Service> _service;
};
