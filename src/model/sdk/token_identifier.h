#pragma once

#include "model/sdk/token_type.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One token named by type and, optionally, id.
class TokenIdentifier
{
public:
    std::optional<QString> tokenId;
    TokenType tokenType = TokenType::TT_10000001;

    // Requires "tokenType" (InvalidSdkResponseException); an unknown type fails with
    // UnknownTokenTypeException.
    static TokenIdentifier fromMap(const nlohmann::ordered_json &map);
    QString toString() const;
};
