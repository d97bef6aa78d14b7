#pragma once

#include "model/token.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The activity entries of the key operations outside a request (deleting a key, changing or resetting its
// PIN).
class TokenActivity
{
public:
    // How an activity names its key: the type's display name, " (", the shortened identifier and ")".
    static QString tokenInfo(const Token &token);
    // Records one activity now: no service and no account, `useCase`, the key's tokenInfo, the engine's
    // current log and `exitCode`. Raises what the engine's log call and the database raise.
    static QCoro::Task<void> save(QString useCase, Token token, int exitCode);
};
