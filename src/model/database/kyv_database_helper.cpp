#include "model/database/kyv_database_helper.h"

#include "base/kyv_logger.h"
#include "model/activity.h"
#include "model/database/sqlite_database.h"
#include "model/row_reader.h"

#include <QStringList>

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// Built on the first call and then kept, so it does not depend on the initialization order of
// globals in other source files.
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"KyvDatabaseHelper"_s);
    return l;
}

// Runs the statements in list order; an exception from one skips those after it, so a failed copy
// never reaches the DROP TABLE that follows it.
void executeAll(SqliteDatabase &db, const QStringList &statements)
{
    for (const QString &statement : statements)
        db.execute(statement);
}

// Writes every column of `activity` back to its row, keyed by its date.
void updateActivity(SqliteDatabase &db, const Activity &activity)
{
    // The date finds the row, so callers may change any other field of the activity but not this
    // one.
    db.update(u"activities"_s, activity.toMap(), u"activityDate = ?"_s, {activity.activityDate});
}
} // namespace

void KyvDatabaseHelper::createServicesTable(SqliteDatabase &db)
{
    db.execute(u"CREATE TABLE services (serviceId TEXT PRIMARY KEY NOT NULL, serviceName TEXT NOT NULL)"_s);
}

// AUTOINCREMENT keeps SQLite from giving a deleted user's id to a new one, so a leftover link row
// cannot attach to the wrong account. accountId may be NULL.
void KyvDatabaseHelper::createUsersTable(SqliteDatabase &db)
{
    db.execute(u"CREATE TABLE users (userId INTEGER PRIMARY KEY AUTOINCREMENT, accountId TEXT)"_s);
}

// The link has neither a key nor a foreign key: SQLite accepts the same pair twice and removes no
// links when a user or service is deleted, so both are up to the calling code.
void KyvDatabaseHelper::createUserToServicesTable(SqliteDatabase &db)
{
    db.execute(u"CREATE TABLE userToServices (userId INTEGER NOT NULL, serviceId TEXT NOT NULL)"_s);
}

void KyvDatabaseHelper::createTokensTable(SqliteDatabase &db)
{
    db.execute(
        u"CREATE TABLE tokens (tokenId TEXT PRIMARY KEY NOT NULL, tokenType INTEGER NOT NULL, "
        "tokenName TEXT NOT NULL, creationDate INTEGER, lastAccess INTEGER NOT NULL, readerName TEXT)"_s);
}

void KyvDatabaseHelper::createTokenToUsersTable(SqliteDatabase &db)
{
    db.execute(u"CREATE TABLE tokenToUsers (tokenId TEXT NOT NULL, userId INTEGER NOT NULL)"_s);
}

// The date is the primary key, so two activities with the same date cannot both be stored; the
// inserting code has to find a free one first.
void KyvDatabaseHelper::createActivityTable(SqliteDatabase &db)
{
    db.execute(
        u"CREATE TABLE activities (activityDate INTEGER PRIMARY KEY NOT NULL, serviceId TEXT, "
        "useCase TEXT, accountId TEXT, tokenInfo TEXT, sdkLog TEXT NOT NULL, exitCode INTEGER NOT NULL)"_s);
}

void KyvDatabaseHelper::createPendingTransactionsTable(SqliteDatabase &db)
{
    db.execute(u"CREATE TABLE pendingTransactions (pendingTransactionUri TEXT PRIMARY KEY NOT NULL, "
               "pendingTransactionDate INTEGER NOT NULL)"_s);
}

// Called before a step's statements, so after a failure the last such line names the step that was
// running.
void KyvDatabaseHelper::_logStep(int step)
{
    logger().debug(u"Executing migrationV"_s + QString::number(step) + u"..."_s);
}

void KyvDatabaseHelper::migrationV1(SqliteDatabase &db)
{
    _logStep(1);
    // Keep only the four columns, without types.
    executeAll(
        db,
        {
            u"CREATE TEMPORARY TABLE tokens_backup (tokenId, tokenType, creationDate, lastAccess)"_s,
            u"INSERT INTO tokens_backup SELECT tokenId, tokenType, creationDate, lastAccess FROM tokens"_s,
            u"DROP TABLE tokens"_s,
            u"CREATE TABLE tokens (tokenId, tokenType, creationDate, lastAccess)"_s,
            u"INSERT INTO tokens SELECT tokenId, tokenType, creationDate, lastAccess FROM tokens_backup"_s,
            u"DROP TABLE tokens_backup"_s,
        });
}

// Gives the untyped columns their types and constraints back. A repeated tokenId, or a NULL in a
// column that is now NOT NULL, makes the copy back fail and ends the upgrade.
void KyvDatabaseHelper::migrationV2(SqliteDatabase &db)
{
    _logStep(2);
    executeAll(
        db,
        {
            u"CREATE TEMPORARY TABLE tokens_backup (tokenId, tokenType, creationDate, lastAccess)"_s,
            u"INSERT INTO tokens_backup SELECT tokenId, tokenType, creationDate, lastAccess FROM tokens"_s,
            u"DROP TABLE tokens"_s,
            u"CREATE TABLE tokens (tokenId TEXT PRIMARY KEY NOT NULL, tokenType INTEGER NOT NULL, "
            "creationDate INTEGER, lastAccess INTEGER NOT NULL)"_s,
            u"INSERT INTO tokens SELECT tokenId, tokenType, creationDate, lastAccess FROM tokens_backup"_s,
            u"DROP TABLE tokens_backup"_s,
        });
}

void KyvDatabaseHelper::migrationV3(SqliteDatabase &db)
{
    _logStep(3);
    // User ids are copied explicitly because userToServices and tokenToUsers refer to them; fresh
    // numbers would break those links. SQLite adds a NOT NULL column only with a non-null default.
    // The added column comes last, so the column order differs from createTokensTable and
    // statements on tokens should name their columns.
    executeAll(db, {
                       u"CREATE TEMPORARY TABLE users_backup (userId, accountId)"_s,
                       u"INSERT INTO users_backup SELECT userId, accountId FROM users"_s,
                       u"DROP TABLE users"_s,
                       u"CREATE TABLE users (userId INTEGER PRIMARY KEY AUTOINCREMENT, accountId TEXT)"_s,
                       u"INSERT INTO users (userId, accountId) SELECT userId, accountId FROM users_backup"_s,
                       u"DROP TABLE users_backup"_s,
                       // Keys stored so far have no name; nameUnknownTokens gives them one later.
                       u"ALTER TABLE tokens ADD COLUMN tokenName TEXT NOT NULL DEFAULT 'UNKNOWN'"_s,
                   });
}

void KyvDatabaseHelper::migrationV4(SqliteDatabase &db)
{
    _logStep(4);
    // The old tables named the service by its "host"; from now on it is the service's display name.
    executeAll(
        db,
        {
            u"CREATE TABLE services_backup (serviceId TEXT PRIMARY KEY NOT NULL, serviceName TEXT NOT NULL)"_s,
            u"INSERT INTO services_backup (serviceId, serviceName) SELECT serviceId, host FROM services"_s,
            u"DROP TABLE services"_s,
            u"ALTER TABLE services_backup RENAME TO services"_s,
            u"CREATE TABLE activities_backup (activityDate INTEGER PRIMARY KEY NOT NULL, serviceName TEXT, "
            "useCase TEXT, accountId TEXT, tokenInfo TEXT, sdkLog TEXT NOT NULL, exitCode INTEGER NOT NULL)"_s,
            u"INSERT INTO activities_backup "
            "(activityDate, serviceName, useCase, accountId, tokenInfo, sdkLog, exitCode) "
            "SELECT activityDate, host, useCase, accountId, tokenInfo, sdkLog, exitCode FROM activities"_s,
            u"DROP TABLE activities"_s,
            u"ALTER TABLE activities_backup RENAME TO activities"_s,
        });
}

void KyvDatabaseHelper::migrationV5(SqliteDatabase &db)
{
    _logStep(5);
    // The inner query lists the 30 newest dates and the rest are deleted: of 35 activities the 5
    // oldest go, and with 30 or fewer none do.
    db.execute(u"DELETE FROM activities WHERE activityDate NOT IN "
               "(SELECT activityDate FROM activities ORDER BY activityDate DESC LIMIT ?)"_s,
               {30});
}

void KyvDatabaseHelper::migrationV6(SqliteDatabase &db)
{
    _logStep(6);
    // The rebuild must come before the loop below, since updateActivity writes under the current
    // column names and needs serviceId to exist.
    executeAll(
        db,
        {
            u"CREATE TABLE activities_backup (activityDate INTEGER PRIMARY KEY NOT NULL, serviceId TEXT, "
            "useCase TEXT, accountId TEXT, tokenInfo TEXT, sdkLog TEXT NOT NULL, exitCode INTEGER NOT NULL)"_s,
            u"INSERT INTO activities_backup "
            "(activityDate, serviceId, useCase, accountId, tokenInfo, sdkLog, exitCode) "
            "SELECT activityDate, serviceName, useCase, accountId, tokenInfo, sdkLog, exitCode "
            "FROM activities"_s,
            u"DROP TABLE activities"_s,
            u"ALTER TABLE activities_backup RENAME TO activities"_s,
        });
    // "serviceId" holds the service's name so far: replace it by the identifier of the one service with
    // that name, or by NULL when no service or several have it.
    for (const SqliteDatabase::Row &row : db.select(u"activities"_s)) {
        Activity activity = Activity::fromMap(row);
        const QList<SqliteDatabase::Row> services =
            db.select(u"services"_s, u"serviceName = ?"_s, {RowReader::nullable(activity.serviceId)});
        // If "Shop" belongs to one service with the identifier "s1", the activity gets "s1"; if
        // two services are called "Shop", the choice would be arbitrary, so the link is dropped
        // while the activity itself stays.
        activity.serviceId = services.size() == 1
                                 ? std::optional<QString>(services.first().value(u"serviceId"_s).toString())
                                 : std::nullopt;
        updateActivity(db, activity);
    }
}

// The column allows NULL and has no default, so keys stored earlier simply have no reader name.
void KyvDatabaseHelper::migrationV7(SqliteDatabase &db)
{
    _logStep(7);
    db.execute(u"ALTER TABLE tokens ADD COLUMN readerName TEXT"_s);
}

void KyvDatabaseHelper::migrationV8(SqliteDatabase &db)
{
    _logStep(8);
    // Only rows with the old use case text are written back, which makes a second run find nothing
    // to change.
    for (const SqliteDatabase::Row &row : db.select(u"activities"_s)) {
        Activity activity = Activity::fromMap(row);
        if (activity.useCase == u"changePin"_s) {
            activity.useCase = u"TO_CHANGEPIN"_s;
            updateActivity(db, activity);
        }
    }
}

// Shares its statement with newly created databases. A column added to that statement therefore
// appears here too, and a later step adding the same column would fail for databases that came
// through this one.
void KyvDatabaseHelper::migrationV9(SqliteDatabase &db)
{
    _logStep(9);
    createPendingTransactionsTable(db);
}

// Step n lifts version n to n + 1 and sits at index n - 1. A new step needs an entry at the end of
// the array and a databaseVersion raised by one; raising the version alone would make the loop
// read past the array.
void KyvDatabaseHelper::migrate(SqliteDatabase &db, int fromVersion)
{
    using Step = void (*)(SqliteDatabase &);
    static constexpr std::array<Step, 9> steps{migrationV1, migrationV2, migrationV3,
                                               migrationV4, migrationV5, migrationV6,
                                               migrationV7, migrationV8, migrationV9};
    // Version 0 would wrap to a huge index below. The current version is refused as well, so
    // callers must ask only when an upgrade is due.
    if (fromVersion < 1 || fromVersion >= databaseVersion)
        throw std::out_of_range("KyvDatabaseHelper::migrate: no steps from version " +
                                std::to_string(fromVersion));
    // From version 7 with databaseVersion 10, this runs indexes 6, 7 and 8, which are migrationV7
    // to migrationV9.
    for (int step = fromVersion; step < databaseVersion; ++step)
        steps[static_cast<std::size_t>(step - 1)](db);
}
