#pragma once

#include <QString>
#include <QtGlobal>

// Which tokens a token list asks for. The wire value is an integer.
enum class TokenState
{
    TS_PERSONALIZED = 0,
    TS_NON_PERSONALIZED = 1,
    TS_ALL = 2
};

// Throws UnknownTokenStateException for a number other than 0, 1 or 2.
TokenState tokenStateFromInt(qint64 value);
int tokenStateToInt(TokenState state);
// The value's name, for example "TS_PERSONALIZED".
QString tokenStateName(TokenState state);
// The text form in log lines, for example "TokenState.TS_PERSONALIZED".
QString tokenStateText(TokenState state);
