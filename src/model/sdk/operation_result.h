#pragma once

#include "model/sdk/sdk_response.h"

// The answer of getApi, cancelRequest and closeApi.
class OperationResult : public SdkResponse
{
public:
    static OperationResult fromString(const QString &text);

    // The boolean "remainingRetries" among the error's parameters; nothing without an error, parameters or
    // such a boolean.
    std::optional<bool> getRemainingRetries() const;

    // Only the type name: the answer carries nothing else worth a log line.
    QString toString() const { return QStringLiteral("OperationResult"); }
};
