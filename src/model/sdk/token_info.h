#pragma once

#include "model/sdk/token_state.h"
#include "model/sdk/token_type.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One token as the engine knows it; every field may be absent.
class TokenInfo
{
public:
    std::optional<TokenType> tokenType;
    std::optional<QString> tokenId;
    std::optional<QString> commonName;
    std::optional<QString> readerName;
    std::optional<TokenState> tokenState;
    std::optional<qint64> comInterfaceType;

    // An unknown token type fails with UnknownTokenTypeException, an unknown state with
    // UnknownTokenStateException.
    static TokenInfo fromMap(const nlohmann::ordered_json &map);
    QString toString() const;
};
