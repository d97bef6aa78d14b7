/*
 * Converts token operations to and from the engine's text and to names for logs. The engine form
 * is strict and throws for an unknown value, while the log forms fall back to the number.
 */
#include "model/sdk/token_operation.h"

#include "model/exceptions/unknown_token_operation_exception.h"

QString tokenOperationToString(TokenOperation operation)
{
    switch (operation) {
    case TokenOperation::CHANGE_PIN:
        return QStringLiteral("TO_CHANGEPIN");
    case TokenOperation::RESET_PIN:
        return QStringLiteral("TO_RESETPIN");
    }
    // Reached only when the enumeration holds a value without a case above, such as one cast from
    // an integer.
    throw UnknownTokenOperationException(std::nullopt, QStringLiteral("Unknown token operation: ") +
                                                           QString::number(static_cast<int>(operation)));
}

std::optional<TokenOperation> tokenOperationFromString(const QString &text)
{
    // The match is exact and case-sensitive; other text, including an empty one, gives nothing
    // instead of throwing.
    if (text == QStringLiteral("TO_CHANGEPIN"))
        return TokenOperation::CHANGE_PIN;
    if (text == QStringLiteral("TO_RESETPIN"))
        return TokenOperation::RESET_PIN;
    return std::nullopt;
}

QString tokenOperationName(TokenOperation operation)
{
    switch (operation) {
    case TokenOperation::CHANGE_PIN:
        return QStringLiteral("CHANGE_PIN");
    case TokenOperation::RESET_PIN:
        return QStringLiteral("RESET_PIN");
    }
    // Keeps logging from failing: a value of 99 is written as "99", and as "TokenOperation.99" by
    // tokenOperationText.
    return QString::number(static_cast<int>(operation));
}

QString tokenOperationText(TokenOperation operation)
{
    return QStringLiteral("TokenOperation.") + tokenOperationName(operation);
}
