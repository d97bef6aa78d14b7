#pragma once

#include "model/service.h"
#include "model/token.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Helpers for tests and benchmarks that use the client's real database file "kyv.db" in the test's own
// application-support directory. The process must have its application names set first.
class KyvDatabaseFixture
{
public:
    static QString databasePath();
    // Closes the client's connection and removes "kyv.db", its journal, its lock file and every file moved
    // aside, so that the next KyvDatabase::initDatabase starts from nothing.
    static void removeDatabaseFiles();
    // removeDatabaseFiles, then a new database opened by the client. Fails the test when opening fails.
    static void openNewDatabase();
    // Stores `token` as the client keeps a key it has used: its row, with an account `accountId` at each of
    // `services` (none: the row alone), and `lastAccess` (milliseconds since the epoch, none when absent)
    // in place of the time of storing.
    static void storeKey(const Token &token, const QList<Service> &services, std::optional<qint64> lastAccess,
                         const QString &accountId = QStringLiteral("account"));
    // The names of the files (or directories) moved aside as unreadable, oldest first (journals left out).
    static QStringList unreadableFiles();
};
