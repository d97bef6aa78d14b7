#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The kinds of access keys the engine knows. Each value is the type's number on the wire (the number in its
// name), so that a type written as a number reads the same everywhere, in a log line too.
enum class TokenType
{
    TT_10000001 = 10000001,
    TT_10000002 = 10000002,
    TT_20000001 = 20000001,
    TT_20000003 = 20000003,
    TT_20000004 = 20000004,
    TT_30000003 = 30000003,
    TT_30000004 = 30000004,
    TT_30000005 = 30000005,
    TT_40000001 = 40000001,
    TT_70000002 = 70000002,
    TT_80000000 = 80000000,
    TT_80000001 = 80000001,
    TT_80000002 = 80000002,
    TT_80000003 = 80000003,
    TT_80000004 = 80000004,
    TT_80000005 = 80000005,
    TT_80000006 = 80000006,
    TT_80000007 = 80000007
};

// Throws UnknownTokenTypeException for a number without a token type.
TokenType tokenTypeFromInt(qint64 value);
// Throws UnknownTokenTypeException for a value outside the enumeration.
int tokenTypeToInt(TokenType type);
// The value's name, for example "TT_10000002"; empty for a value outside the enumeration.
QString tokenTypeName(TokenType type);
// The inverse of tokenTypeName.
std::optional<TokenType> tokenTypeFromName(const QString &name);
// The text form in log lines, for example "TokenType.TT_10000002".
QString tokenTypeText(TokenType type);
// Every token type in declaration order.
const QList<TokenType> &allTokenTypes();
