#pragma once

#include "model/sdk/token_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// An access key as the client knows it: the engine's identifier and type joined with the name the user
// gave it and when it was created and last used (table "tokens").
class TokenIdentifier;
class TokenInfo;

class Token
{
public:
    Token(QString tokenId, TokenType tokenType, QString tokenName,
          std::optional<qint64> creationDate = std::nullopt, std::optional<qint64> lastAccess = std::nullopt,
          std::optional<QString> readerName = std::nullopt);

    // Reads a row of "tokens"; "tokenType" must be the number of a known token type.
    static Token fromMap(const QVariantMap &row);
    // "tokenId", "tokenType" (its number), "tokenName", "creationDate", "lastAccess", "readerName";
    // absent values as NULL.
    QVariantMap toMap() const;
    // The same members as a JSON object in that order: the selected key handed to the engine.
    nlohmann::ordered_json toJson() const;

    // A key the engine lists; its identifier and type must be present. No dates.
    static Token fromTokenInfo(const TokenInfo &info, QString name);
    // The key a request demands: its identifier (empty when absent) and type, named `name`.
    static Token fromTokenIdentifier(const TokenIdentifier &identifier, QString name);

    bool isUsernamePassword() const { return tokenType == TokenType::TT_10000001; }
    bool isStickToken() const { return isStickTokenType(tokenType); }
    bool isElectronicHealthCard() const { return tokenType == TokenType::TT_40000001; }
    bool isAutoToken() const;
    bool isHardToken() const;
    // User name and password, the USB keys and the health card: the keys never deleted for missing from the
    // engine's list of personalized keys.
    bool isNeverDeletedAsUnknown() const;
    bool hasPin() const { return tokenType == TokenType::TT_70000002 || isStickToken(); }
    // 0 (user name and password, health card) to 4 (USB keys).
    int getStrengthLevel() const;
    // This key's strength level minus the other's.
    int compareStrength(const Token &other) const { return getStrengthLevel() - other.getStrengthLevel(); }
    // The icon asset, e.g. ":/assets/icons/token_usb.svg".
    QString getTokenIcon() const;
    // Identifiers of 11 or more characters as the first 5, "..." and the last 5.
    QString getShortenedTokenId() const;

    static bool isStickTokenType(TokenType type);

    QString tokenId;
    TokenType tokenType;
    QString tokenName;
    // Milliseconds since the epoch.
    std::optional<qint64> creationDate;
    std::optional<qint64> lastAccess;
    // The reader or device name the engine reports for a hardware key.
    std::optional<QString> readerName;
};
