#pragma once

#include <QString>

#include <optional>

// Token operations that have an enumeration value. The engine also knows the operation texts
// tokenOperationDeleteToken and tokenOperationPrepareUsage, which callers send as they are.
enum class TokenOperation
{
    CHANGE_PIN,
    RESET_PIN
};

inline constexpr auto tokenOperationDeleteToken = "TO_DELETETOKEN";
inline constexpr auto tokenOperationPrepareUsage = "TO_PREPAREUSAGE";

// "TO_CHANGEPIN" or "TO_RESETPIN"; throws UnknownTokenOperationException for a value outside the enumeration.
QString tokenOperationToString(TokenOperation operation);
// The inverse of tokenOperationToString; nothing for any other text.
std::optional<TokenOperation> tokenOperationFromString(const QString &text);
// The value's name, for example "CHANGE_PIN".
QString tokenOperationName(TokenOperation operation);
// The text form in log lines, for example "TokenOperation.CHANGE_PIN".
QString tokenOperationText(TokenOperation operation);
