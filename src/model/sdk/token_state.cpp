/*
 * Converts token states between wire integers, names and log texts. Reading checks the number and
 * throws, while the way back is a plain cast without a check.
 */
#include "model/sdk/token_state.h"

#include "model/exceptions/unknown_token_state_exception.h"

TokenState tokenStateFromInt(qint64 value)
{
    // The switch compares the full 64-bit value, so a number beyond the int range throws instead
    // of being cut down to a valid state.
    switch (value) {
    case 0:
        return TokenState::TS_PERSONALIZED;
    case 1:
        return TokenState::TS_NON_PERSONALIZED;
    case 2:
        return TokenState::TS_ALL;
    default:
        throw UnknownTokenStateException(std::nullopt,
                                         QStringLiteral("Unkown token state: ") + QString::number(value));
    }
}

int tokenStateToInt(TokenState state)
{
    return static_cast<int>(state);
}

QString tokenStateName(TokenState state)
{
    switch (state) {
    case TokenState::TS_PERSONALIZED:
        return QStringLiteral("TS_PERSONALIZED");
    case TokenState::TS_NON_PERSONALIZED:
        return QStringLiteral("TS_NON_PERSONALIZED");
    case TokenState::TS_ALL:
        return QStringLiteral("TS_ALL");
    }
    // Reached only by a value cast from outside the enumeration: 7 gives "7" here and
    // "TokenState.7" in tokenStateText.
    return QString::number(static_cast<int>(state));
}

QString tokenStateText(TokenState state)
{
    return QStringLiteral("TokenState.") + tokenStateName(state);
}
