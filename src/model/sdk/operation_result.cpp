/*
 * Parses an answer that has no keys beyond the common envelope, and looks up one retry flag in its
 * error.
 */
#include "model/sdk/operation_result.h"

OperationResult OperationResult::fromString(const QString &text)
{
    OperationResult response;
    const Json map = _beginParse(text, response);
    response._readSuccess(map);
    return response;
}

std::optional<bool> OperationResult::getRemainingRetries() const
{
    if (!error)
        return std::nullopt;
    return error->boolParameter("remainingRetries");
}
