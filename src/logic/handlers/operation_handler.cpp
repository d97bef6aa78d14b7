/*
 * Turns an unsuccessful engine answer into a logged line and a thrown KyvSdkException, the failure
 * path behind checked.
 */
#include "logic/handlers/operation_handler.h"

#include "model/exceptions/kyv_sdk_exception.h"

void OperationHandler::throwSdkException(const SdkResponse &answer, const std::optional<Service> &service,
                                         const KyvLogger &logger)
{
    // Built before logging, so the log line and the thrown exception carry the same text.
    const KyvSdkException exception(answer.error,
                                    service ? std::optional<QString>(service->serviceName) : std::nullopt);
    logger.error(QStringLiteral("SDK Error: ") + exception.toString());
    throw exception;
}
