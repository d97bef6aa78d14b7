#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The start-up's clean-up of stored keys: rows of software keys that the engine no longer holds are
// deleted, then keys still called "UNKNOWN" are named. The engine is asked here and the database is handed
// its answer.
class UnknownTokenCleanup
{
public:
    // The identifiers of the keys the engine holds as personalized: opens the engine, lists them, and closes
    // the engine again on every way out. Raises what the engine raises, and for an entry without identifier
    // or a malformed one.
    static QCoro::Task<QStringList> getUsedTokenIds();
    // Deletes the rows of keys the engine no longer holds. Never raises: failures are logged and delete
    // nothing. The engine is not asked when no stored key could have been dropped by it.
    static QCoro::Task<void> deleteUnknownTokens();
    // deleteUnknownTokens, then names the keys left that are still called "UNKNOWN" by `accessKeyText`.
    // Raises what naming raises.
    static QCoro::Task<void> deleteAndNameUnknownTokens(QString accessKeyText);
};
