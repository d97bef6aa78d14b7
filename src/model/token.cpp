#include "model/token.h"

#include "model/row_reader.h"
#include "model/sdk/token_identifier.h"
#include "model/sdk/token_info.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

Token::Token(QString tokenId_, TokenType tokenType_, QString tokenName_, std::optional<qint64> creationDate_,
             std::optional<qint64> lastAccess_, std::optional<QString> readerName_)
    : tokenId(std::move(tokenId_))
    , tokenType(tokenType_)
    , tokenName(std::move(tokenName_))
    , creationDate(creationDate_)
    , lastAccess(lastAccess_)
    , readerName(std::move(readerName_))
{}

Token Token::fromMap(const QVariantMap &row)
{
    // Identifier, type and name are required, while the dates and the reader name may be missing.
    // A type number without a token type throws here, so such a row gives no key at all.
    return Token(RowReader::requiredString(row, QStringLiteral("tokenId")),
                 tokenTypeFromInt(RowReader::requiredInt(row, QStringLiteral("tokenType"))),
                 RowReader::requiredString(row, QStringLiteral("tokenName")),
                 RowReader::optionalInt(row, QStringLiteral("creationDate")),
                 RowReader::optionalInt(row, QStringLiteral("lastAccess")),
                 RowReader::optionalString(row, QStringLiteral("readerName")));
}

QVariantMap Token::toMap() const
{
    // The column names must stay equal to those fromMap reads.
    return {
        {QStringLiteral("tokenId"), tokenId},
        {QStringLiteral("tokenType"), tokenTypeToInt(tokenType)},
        {QStringLiteral("tokenName"), tokenName},
        {QStringLiteral("creationDate"), RowReader::nullable(creationDate)},
        {QStringLiteral("lastAccess"), RowReader::nullable(lastAccess)},
        {QStringLiteral("readerName"), RowReader::nullable(readerName)},
    };
}

nlohmann::ordered_json Token::toJson() const
{
    // ordered_json keeps the order of insertion, so the order of the assignments below is the
    // order of the members in the output.
    nlohmann::ordered_json json;
    const auto optionalText = [](const std::optional<QString> &value) {
        // Both branches are wrapped as JSON because a conditional expression needs one common
        // type. An absent value becomes null, so the member is still present.
        return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
    };
    const auto optionalNumber = [](const std::optional<qint64> &value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    json["tokenId"] = tokenId.toStdString();
    json["tokenType"] = tokenTypeToInt(tokenType);
    json["tokenName"] = tokenName.toStdString();
    json["creationDate"] = optionalNumber(creationDate);
    json["lastAccess"] = optionalNumber(lastAccess);
    json["readerName"] = optionalText(readerName);
    return json;
}

Token Token::fromTokenInfo(const TokenInfo &info, QString name)
{
    // This check must come first: the two optionals are dereferenced below, and doing that to an
    // empty one is undefined behavior.
    if (!info.tokenId || !info.tokenType)
        throw std::invalid_argument("A listed key needs an identifier and a type");
    return Token(*info.tokenId, *info.tokenType, std::move(name), std::nullopt, std::nullopt,
                 info.readerName);
}

Token Token::fromTokenIdentifier(const TokenIdentifier &identifier, QString name)
{
    // The dates and the reader name stay absent through the constructor's defaults.
    return Token(identifier.tokenId.value_or(QString()), identifier.tokenType, std::move(name));
}

bool Token::isStickTokenType(TokenType type)
{
    return type == TokenType::TT_20000001 || type == TokenType::TT_20000003 || type == TokenType::TT_20000004;
}

bool Token::isAutoToken() const
{
    // The range test needs wire numbers, because the enumerators themselves only count up from 0.
    // The bounds take in TT_80000000 to TT_80000007.
    const int code = tokenTypeToInt(tokenType);
    return code >= 80000000 && code <= 80000007;
}

bool Token::isHardToken() const
{
    return tokenType == TokenType::TT_30000003 || tokenType == TokenType::TT_30000004 ||
           tokenType == TokenType::TT_30000005;
}

int Token::getStrengthLevel() const
{
    // The first match decides: TT_20000001 gives 4, TT_80000003 and TT_30000004 give 3.
    // compareStrength subtracts these levels, so a USB key against TT_10000002 gives 4 - 1 = 3.
    if (isStickToken())
        return 4;
    if (isAutoToken() || isHardToken())
        return 3;
    if (tokenType == TokenType::TT_70000002)
        return 2;
    if (tokenType == TokenType::TT_10000002)
        return 1;
    return 0;
}

QString Token::getTokenIcon() const
{
    if (isUsernamePassword())
        return QStringLiteral(":/assets/icons/token_passphrase.svg");
    if (tokenType == TokenType::TT_10000002 || tokenType == TokenType::TT_70000002)
        return QStringLiteral(":/assets/icons/token_soft.svg");
    if (isStickToken())
        return QStringLiteral(":/assets/icons/token_usb.svg");
    if (isElectronicHealthCard())
        return QStringLiteral(":/assets/icons/token_nfc.svg");
    // Left for the TT_3 and TT_8 types, so the hard tokens share this icon with the auto tokens.
    return QStringLiteral(":/assets/icons/token_auto.svg");
}

QString Token::getShortenedTokenId() const
{
    // Up to 10 characters, the two ends of 5 would already show everything. At 11, "abcdefghijk"
    // becomes "abcde...ghijk" and only the "f" is hidden.
    if (tokenId.size() < 11)
        return tokenId;
    return tokenId.left(5) + QStringLiteral("...") + tokenId.right(5);
}

bool Token::isNeverDeletedAsUnknown() const
{
    switch (tokenType) {
    case TokenType::TT_10000001: // user name and password
    case TokenType::TT_20000001: // USB keys
    case TokenType::TT_20000003:
    case TokenType::TT_20000004:
    case TokenType::TT_40000001: // electronic health card
        return true;
    // A token type added later also lands here, and so may be deleted, unless it gets a case
    // above.
    default:
        return false;
    }
}
