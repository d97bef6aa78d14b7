#pragma once

#include "model/token.h"

#include <QList>

// The keys a request may use: those already set up, the new ones a registration may set up, and the one
// the transaction screen starts with.
struct TransactionTokens
{
    QList<Token> personalizedTokens;
    QList<Token> notPersonalizedTokens;
    Token preselectedToken;
};
