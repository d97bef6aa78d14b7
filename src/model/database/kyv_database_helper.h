#pragma once

class SqliteDatabase;

// The schema of "kyv.db": the statements that create each table of the current version, and the steps
// that bring a file of an older version up to date. Step migrationV<n> brings a file from version n to
// version n + 1. All steps run on the database worker thread inside the exclusive transaction of the
// open, so a failing step leaves the file as it was.
class KyvDatabaseHelper
{
public:
    static constexpr int databaseVersion = 10;

    static void createServicesTable(SqliteDatabase &db);
    static void createUsersTable(SqliteDatabase &db);
    static void createUserToServicesTable(SqliteDatabase &db);
    static void createTokensTable(SqliteDatabase &db);
    static void createTokenToUsersTable(SqliteDatabase &db);
    static void createActivityTable(SqliteDatabase &db);
    static void createPendingTransactionsTable(SqliteDatabase &db);

    static void migrationV1(SqliteDatabase &db);
    static void migrationV2(SqliteDatabase &db);
    static void migrationV3(SqliteDatabase &db);
    static void migrationV4(SqliteDatabase &db);
    static void migrationV5(SqliteDatabase &db);
    static void migrationV6(SqliteDatabase &db);
    static void migrationV7(SqliteDatabase &db);
    static void migrationV8(SqliteDatabase &db);
    static void migrationV9(SqliteDatabase &db);

    // Runs migrationV<fromVersion> up to migrationV9 in order. `fromVersion` is between 1 and 9.
    static void migrate(SqliteDatabase &db, int fromVersion);

private:
    static void _logStep(int step);
};
