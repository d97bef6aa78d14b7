#pragma once

#include "base/kyv_logger.h"
#include "logic/kyv_sdk.h"
#include "model/sdk/sdk_response.h"
#include "model/service.h"

#include <QString>

#include <optional>

// Base of the engine operation handlers: each calls one KyvSdk operation and turns an answer whose
// "success" is false into a KyvSdkException. Screens and the request handler use the handlers, never the
// engine directly.
//
// handle() copies the handler's inputs into the running operation, so a handler may be a temporary:
//     const ResponseDTO init = co_await InitRequestHandler(uri, pushId).handle();
class OperationHandler
{
public:
    virtual ~OperationHandler() = default;

    // Logs "SDK Error: " and the exception's text form at error level, then raises a KyvSdkException with the
    // answer's error (possibly absent) and the service's name (absent without a service).
    [[noreturn]] static void throwSdkException(const SdkResponse &answer,
                                               const std::optional<Service> &service,
                                               const KyvLogger &logger);

protected:
    explicit OperationHandler(const QString &name)
        : _sdk(KyvSdk::instance()), _logger(KyvLogger::getLogger(name))
    {}

    // The answer when it succeeded; otherwise throwSdkException.
    template <typename Answer>
    static Answer checked(Answer answer, const std::optional<Service> &service, const KyvLogger &logger)
    {
        if (!answer.success)
            throwSdkException(answer, service, logger);
        return answer;
    }

    KyvSdk &_sdk;
    KyvLogger _logger;
};
