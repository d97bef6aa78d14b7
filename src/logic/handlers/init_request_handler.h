#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/response_dto.h"

#include <QUrl>

// Lets the engine open the request of a link. A successful answer must carry the transaction data
// (MissingTransactionDataException otherwise).
class InitRequestHandler : public OperationHandler
{
public:
    InitRequestHandler(QUrl uri, std::optional<QString> pushId)
        : OperationHandler(QStringLiteral("InitRequestHandler"))
        , _uri(std::move(uri))
        , _pushId(std::move(pushId))
    {}

    QCoro::Task<ResponseDTO> handle() const;

private:
    QUrl _uri;
    std::optional<QString> _pushId;
};
