#pragma once

#include "model/sdk/sdk_response.h"
#include "model/sdk/token_info.h"

#include <QList>

// The answer of getTokenList.
class GetTokenListResponse : public SdkResponse
{
public:
    // Never absent, possibly empty. Tokens of unknown types are left out.
    QList<TokenInfo> tokenList;

    static GetTokenListResponse fromString(const QString &text);
    QString toString() const;
};
