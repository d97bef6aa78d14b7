/*
 * Adds parsing and a log text to the shared response base, without fields of its own.
 */
#pragma once

#include "model/sdk/sdk_response.h"

// The answer of callOperation.
class TokenOperationResponse : public SdkResponse
{
public:
    static TokenOperationResponse fromString(const QString &text);
    QString toString() const;
};
