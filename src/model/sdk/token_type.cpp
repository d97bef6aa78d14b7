/*
 * Maps token types to wire numbers and names through one constant table, which every lookup scans
 * from the top. The number lookups throw when no row matches, while the name lookups return an
 * empty result. Names are not stored but built from the wire number, so a row's number settles its
 * name as well. The list of all types is taken from the same rows.
 */
#include "model/sdk/token_type.h"

#include "model/exceptions/unknown_token_type_exception.h"

#include <array>

namespace {

struct TokenTypeEntry
{
    TokenType type;
    int wire;
};

// The enumerators have no explicit values, so TT_10000001 is 0 inside the program and only this
// table ties it to 10000001. A new enumerator needs a row here and a larger array size; without
// the row, tokenTypeToInt throws for it and tokenTypeName returns empty text.
constexpr std::array<TokenTypeEntry, 18> tokenTypeTable{{
    {TokenType::TT_10000001, 10000001},
    {TokenType::TT_10000002, 10000002},
    {TokenType::TT_20000001, 20000001},
    {TokenType::TT_20000003, 20000003},
    {TokenType::TT_20000004, 20000004},
    {TokenType::TT_30000003, 30000003},
    {TokenType::TT_30000004, 30000004},
    {TokenType::TT_30000005, 30000005},
    {TokenType::TT_40000001, 40000001},
    {TokenType::TT_70000002, 70000002},
    {TokenType::TT_80000000, 80000000},
    {TokenType::TT_80000001, 80000001},
    {TokenType::TT_80000002, 80000002},
    {TokenType::TT_80000003, 80000003},
    {TokenType::TT_80000004, 80000004},
    {TokenType::TT_80000005, 80000005},
    {TokenType::TT_80000006, 80000006},
    {TokenType::TT_80000007, 80000007},
}};

// The pointer refers into the constant table, so it stays valid for the whole run; null means that
// no row has this type.
const TokenTypeEntry *findEntry(TokenType type)
{
    for (const TokenTypeEntry &entry : tokenTypeTable)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

} // namespace

TokenType tokenTypeFromInt(qint64 value)
{
    // The int in the row is widened to 64 bits for the comparison, so a very large number cannot
    // wrap onto a known type.
    for (const TokenTypeEntry &entry : tokenTypeTable)
        if (entry.wire == value)
            return entry.type;
    throw UnknownTokenTypeException(std::nullopt,
                                    QStringLiteral("Unknown Token Type: ") + QString::number(value));
}

int tokenTypeToInt(TokenType type)
{
    if (const TokenTypeEntry *entry = findEntry(type))
        return entry->wire;
    // The number in this message is the enumerator's inner value, not a wire number, because no
    // row was found to supply one.
    throw UnknownTokenTypeException(std::nullopt, QStringLiteral("Unkown Token Type: ") +
                                                      QString::number(static_cast<int>(type)));
}

QString tokenTypeName(TokenType type)
{
    if (const TokenTypeEntry *entry = findEntry(type))
        return QStringLiteral("TT_") + QString::number(entry->wire);
    return {};
}

std::optional<TokenType> tokenTypeFromName(const QString &name)
{
    for (const TokenTypeEntry &entry : tokenTypeTable)
        if (name == QStringLiteral("TT_") + QString::number(entry.wire))
            return entry.type;
    return std::nullopt;
}

QString tokenTypeText(TokenType type)
{
    return QStringLiteral("TokenType.") + tokenTypeName(type);
}

const QList<TokenType> &allTokenTypes()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<TokenType> all = [] {
        QList<TokenType> list;
        for (const TokenTypeEntry &entry : tokenTypeTable)
            list.append(entry.type);
        return list;
    }();
    return all;
}
