#pragma once

#include <QString>
#include <QStringList>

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
    // The names of the files (or directories) moved aside as unreadable, oldest first (journals left out).
    static QStringList unreadableFiles();
};
