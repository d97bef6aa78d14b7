#pragma once

#include "model/sdk/sdk_response.h"
#include "model/sdk/token_info.h"

#include <QList>

// The answer of getTokenList.
class GetTokenListResponse : public SdkResponse
{
public:
    // Never absent, possibly empty. Tokens of unknown types are left out, and so are malformed entries (not
    // an object, or a member of the wrong JSON type).
    QList<TokenInfo> tokenList;
    // How many malformed entries were left out: the list is then not all the engine holds.
    int malformedEntries = 0;

    static GetTokenListResponse fromString(const QString &text);
    QString toString() const;
};
