#pragma once

#include "model/sdk/sdk_response.h"

#include <optional>

// The answer of getEncodedConfig: the engine's server configuration, kept as JSON text.
class EncodedConfig : public SdkResponse
{
public:
    // The JSON text of the answer's "data" value; "null" when it has none.
    QString data;
    // The same value as read (null when there is none), so that nobody needs to read the text again.
    Json value;

    static EncodedConfig fromString(const QString &text);
    QString toString() const;

    // The display name of the service `serviceId` in a stored configuration text: its member "server",
    // in that the member named by the identifier, in that the text "name". Nothing when the text is not
    // JSON or holds no such name.
    static std::optional<QString> serviceName(const QString &configText, const QString &serviceId);
};
