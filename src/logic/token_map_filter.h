#pragma once

#include "model/service_user_map.h"
#include "model/token.h"
#include "model/token_map.h"

#include <QString>

// The search of the key list: a key is kept when the search text, ignoring letter case, is part of its
// name, its display name (a USB key's reader name when it has one), its identifier, its creation date as
// shown ("dd.MM.yyyy, HH:mm:ss", local time), or the name of a service or an account it is used at.
class TokenMapFilter
{
public:
    // The keys of `tokenMap` that match `searchText`, in their order; all of them for an empty text.
    static TokenMap filterTokensMap(const TokenMap &tokenMap, const QString &searchText);
    static bool matches(const Token &token, const ServiceUserMap &serviceUserMap, const QString &searchText);
};
