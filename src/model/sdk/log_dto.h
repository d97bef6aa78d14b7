#pragma once

#include "model/sdk/sdk_response.h"

// The answer of getLog: the engine's log as plain text, taken as it is.
class LogDTO : public SdkResponse
{
public:
    QString log;

    // Decodes nothing: `log` is the text as received and `success` is true.
    static LogDTO fromString(const QString &text)
    {
        LogDTO dto;
        dto.success = true;
        dto.log = text;
        return dto;
    }
    QString toString() const { return QStringLiteral("LogDTO"); }
};
