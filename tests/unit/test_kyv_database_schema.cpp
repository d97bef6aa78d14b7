// Opening "kyv.db": creation, the upgrade from every older version, files that cannot be read, and
// several client processes using the file at once.

#include "base/app_paths.h"
#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/database/sqlite_exception.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<SqliteDatabase> openFile(const QString &path = KyvDatabaseFixture::databasePath())
{
    return SqliteDatabase::open(path, 1000);
}

QStringList tableNames(SqliteDatabase &db)
{
    QStringList names;
    for (
        const SqliteDatabase::Row &row : db.query(
            u"SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"_s))
        names.append(row.value(u"name"_s).toString());
    return names;
}

QStringList columnNames(SqliteDatabase &db, const QString &table)
{
    QStringList names;
    for (const SqliteDatabase::Row &row :
         db.query(u"SELECT name FROM pragma_table_info(?) ORDER BY name"_s, {table}))
        names.append(row.value(u"name"_s).toString());
    return names;
}

const QStringList currentTables{u"activities"_s, u"pendingTransactions"_s, u"services"_s, u"tokenToUsers"_s,
                                u"tokens"_s,     u"userToServices"_s,      u"users"_s};

// The layout of a file at `version` (1 to 9), as far as the upgrade steps read it. Before version 5 services
// and activities named the service by "host"; version 1 kept one more token column that version 2 dropped.
QStringList oldLayout(int version)
{
    QStringList statements;
    statements
        << (version <= 4
                ? u"CREATE TABLE services (serviceId TEXT PRIMARY KEY NOT NULL, host TEXT NOT NULL)"_s
                : u"CREATE TABLE services (serviceId TEXT PRIMARY KEY NOT NULL, serviceName TEXT NOT NULL)"_s);
    statements << (version <= 3
                       ? u"CREATE TABLE users (userId INTEGER PRIMARY KEY, accountId TEXT)"_s
                       : u"CREATE TABLE users (userId INTEGER PRIMARY KEY AUTOINCREMENT, accountId TEXT)"_s);
    statements << u"CREATE TABLE userToServices (userId INTEGER NOT NULL, serviceId TEXT NOT NULL)"_s;
    if (version == 1) {
        statements
            << u"CREATE TABLE tokens (tokenId TEXT PRIMARY KEY, tokenType INTEGER, creationDate INTEGER, "
               "lastAccess INTEGER, serviceId TEXT)"_s;
    } else if (version == 2) {
        statements << u"CREATE TABLE tokens (tokenId, tokenType, creationDate, lastAccess)"_s;
    } else {
        QString tokens =
            u"CREATE TABLE tokens (tokenId TEXT PRIMARY KEY NOT NULL, tokenType INTEGER NOT NULL, "
            "creationDate INTEGER, lastAccess INTEGER NOT NULL"_s;
        if (version >= 4)
            tokens += u", tokenName TEXT NOT NULL DEFAULT 'UNKNOWN'"_s;
        if (version >= 8)
            tokens += u", readerName TEXT"_s;
        statements << tokens + u')';
    }
    statements << u"CREATE TABLE tokenToUsers (tokenId TEXT NOT NULL, userId INTEGER NOT NULL)"_s;
    const QString serviceColumn = version <= 4 ? u"host"_s : version <= 6 ? u"serviceName"_s : u"serviceId"_s;
    statements
        << u"CREATE TABLE activities (activityDate INTEGER PRIMARY KEY NOT NULL, %1 TEXT, useCase TEXT, "
           "accountId TEXT, tokenInfo TEXT, sdkLog TEXT NOT NULL, exitCode INTEGER NOT NULL)"_s.arg(
               serviceColumn);
    statements << u"PRAGMA user_version = %1"_s.arg(version);
    return statements;
}

// Activities in an old file: up to version 5 there may be more than 30; the service is named by its name
// until version 7 ("Beta Shop" belongs to two services, "Gone Service" to none) and by its id after.
int oldActivityCount(int version)
{
    return version <= 5 ? 45 : 6;
}

QVariant oldActivityService(int version, int i)
{
    if (version <= 6)
        return QStringList{u"Alpha Bank"_s, u"Beta Shop"_s, u"Gone Service"_s}.at(i % 3);
    return i % 3 == 0 ? QVariant(u"svc-a"_s) : QVariant();
}

void writeOldFile(int version)
{
    std::unique_ptr<SqliteDatabase> db = openFile();
    for (const QString &statement : oldLayout(version))
        db->execute(statement);
    const QString serviceName = version <= 4 ? u"host"_s : u"serviceName"_s;
    db->insert(u"services"_s, {{u"serviceId"_s, u"svc-a"_s}, {serviceName, u"Alpha Bank"_s}});
    db->insert(u"services"_s, {{u"serviceId"_s, u"svc-b"_s}, {serviceName, u"Beta Shop"_s}});
    db->insert(u"services"_s, {{u"serviceId"_s, u"svc-c"_s}, {serviceName, u"Beta Shop"_s}});
    db->insert(u"users"_s, {{u"userId"_s, 1}, {u"accountId"_s, u"alice"_s}});
    db->insert(u"users"_s, {{u"userId"_s, 2}, {u"accountId"_s, QVariant()}});
    db->insert(u"users"_s, {{u"userId"_s, 5}, {u"accountId"_s, u"bob"_s}});

    QVariantMap soft{{u"tokenId"_s, u"soft-1"_s},
                     {u"tokenType"_s, 10000002},
                     {u"creationDate"_s, 1000},
                     {u"lastAccess"_s, 2000}};
    QVariantMap plus{{u"tokenId"_s, u"plus-2"_s},
                     {u"tokenType"_s, 70000002},
                     {u"creationDate"_s, QVariant()},
                     {u"lastAccess"_s, 3000}};
    if (version == 1) {
        soft.insert(u"serviceId"_s, u"svc-a"_s);
        plus.insert(u"serviceId"_s, u"svc-c"_s);
    }
    if (version >= 4)
        soft.insert(u"tokenName"_s, u"Work key"_s); // "plus-2" keeps the default name
    if (version >= 8)
        soft.insert(u"readerName"_s, u"Reader 1"_s);
    db->insert(u"tokens"_s, soft);
    db->insert(u"tokens"_s, plus);
    db->insert(u"tokenToUsers"_s, {{u"tokenId"_s, u"soft-1"_s}, {u"userId"_s, 1}});
    db->insert(u"tokenToUsers"_s, {{u"tokenId"_s, u"soft-1"_s}, {u"userId"_s, 5}});
    db->insert(u"tokenToUsers"_s, {{u"tokenId"_s, u"plus-2"_s}, {u"userId"_s, 2}});
    db->insert(u"userToServices"_s, {{u"userId"_s, 1}, {u"serviceId"_s, u"svc-a"_s}});
    db->insert(u"userToServices"_s, {{u"userId"_s, 5}, {u"serviceId"_s, u"svc-b"_s}});
    db->insert(u"userToServices"_s, {{u"userId"_s, 2}, {u"serviceId"_s, u"svc-c"_s}});

    const QString activityService = version <= 4   ? u"host"_s
                                    : version <= 6 ? u"serviceName"_s
                                                   : u"serviceId"_s;
    // Inserted newest first, so that the newest are not simply the last rows.
    for (int i = oldActivityCount(version); i >= 1; --i) {
        db->insert(u"activities"_s, {{u"activityDate"_s, qint64(i) * 1000},
                                     {activityService, oldActivityService(version, i)},
                                     {u"useCase"_s, i % 4 == 0 ? u"changePin"_s : u"authenticate"_s},
                                     {u"accountId"_s, u"alice"_s},
                                     {u"tokenInfo"_s, u"Soft-Token (soft-1)"_s},
                                     {u"sdkLog"_s, u"log "_s + QString::number(i)},
                                     {u"exitCode"_s, i % 2 == 0 ? 0 : 640004}});
    }
}

QStringList migrationLines(const LogCapture &log)
{
    QStringList lines;
    for (const QString &record : log.records(u"DEBUG"_s))
        if (record.contains(u"Executing migrationV"_s))
            lines.append(record);
    return lines;
}

} // namespace

class TestKyvDatabaseSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }
    void init() { KyvDatabaseFixture::removeDatabaseFiles(); }
    void cleanupTestCase() { KyvDatabaseFixture::removeDatabaseFiles(); }

    void newInstallationCreatesAllTables()
    {
        const LogCapture log;
        awaitTask(KyvDatabase::initDatabase());
        QVERIFY(QFile::exists(KyvDatabaseFixture::databasePath()));
        QVERIFY(migrationLines(log).isEmpty());

        std::unique_ptr<SqliteDatabase> db = openFile();
        QCOMPARE(db->userVersion(), 10);
        QCOMPARE(tableNames(*db), currentTables);
        QCOMPARE(columnNames(*db, u"tokens"_s),
                 (QStringList{u"creationDate"_s, u"lastAccess"_s, u"readerName"_s, u"tokenId"_s,
                              u"tokenName"_s, u"tokenType"_s}));
        QCOMPARE(columnNames(*db, u"activities"_s),
                 (QStringList{u"accountId"_s, u"activityDate"_s, u"exitCode"_s, u"sdkLog"_s, u"serviceId"_s,
                              u"tokenInfo"_s, u"useCase"_s}));

        // A second call keeps the open connection.
        awaitTask(KyvDatabase::initDatabase());
        QCOMPARE(awaitTask(KyvDatabase::instance().getAllTokens()).size(), 0);
    }

    void upgradeKeepsData_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 1; version <= 9; ++version)
            QTest::addRow("version %d", version) << version;
    }

    void upgradeKeepsData()
    {
        QFETCH(int, version);
        writeOldFile(version);
        const LogCapture log;
        awaitTask(KyvDatabase::initDatabase());
        KyvDatabase &database = KyvDatabase::instance();

        // Every step from the file's version on, in order, each logged once.
        QStringList expectedSteps;
        for (int step = version; step <= 9; ++step)
            expectedSteps << u"[KyvDatabaseHelper] Executing migrationV%1..."_s.arg(step);
        QCOMPARE(migrationLines(log), expectedSteps);
        QVERIFY(KyvDatabaseFixture::unreadableFiles().isEmpty());
        {
            std::unique_ptr<SqliteDatabase> db = openFile();
            QCOMPARE(db->userVersion(), 10);
            QCOMPARE(tableNames(*db), currentTables);
            QCOMPARE(db->select(u"pendingTransactions"_s).size(), 0);
        }

        // Keys: names from version 4 on, "UNKNOWN" before; dates and reader names kept.
        const QList<Token> tokens = awaitTask(database.getAllTokens());
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(tokens[0].tokenId, u"soft-1"_s);
        QCOMPARE(tokens[0].tokenType, TokenType::TT_10000002);
        QCOMPARE(tokens[0].tokenName, version <= 3 ? u"UNKNOWN"_s : u"Work key"_s);
        QCOMPARE(tokens[0].creationDate, std::optional<qint64>(1000));
        QCOMPARE(tokens[0].lastAccess, std::optional<qint64>(2000));
        QCOMPARE(tokens[0].readerName, version >= 8 ? std::optional<QString>(u"Reader 1"_s) : std::nullopt);
        QCOMPARE(tokens[1].tokenName, u"UNKNOWN"_s);
        QCOMPARE(tokens[1].creationDate, std::nullopt);

        // Services, accounts and their links, with the account row numbers kept.
        QCOMPARE(awaitTask(database.getServiceByServiceId(u"svc-a"_s)).serviceName, u"Alpha Bank"_s);
        QList<QString> serviceIds;
        for (const Service &service : awaitTask(database.getServicesForToken(tokens[0])))
            serviceIds << service.serviceId;
        QCOMPARE(serviceIds, (QList<QString>{u"svc-a"_s, u"svc-b"_s}));
        const std::optional<User> bob =
            awaitTask(database.getOldestUserForTokenAndService(tokens[0], Service(u"svc-b"_s, u""_s)));
        QVERIFY(bob);
        QCOMPARE(bob->userId, std::optional<qint64>(5));
        QCOMPARE(bob->accountId, std::optional<QString>(u"bob"_s));

        // Activities: the 30 newest up to version 5; service names become identifiers where exactly one
        // service has the name; "changePin" is renamed up to version 8.
        const QList<Activity> activities = awaitTask(database.getActivities(false));
        const int count = oldActivityCount(version);
        const int first = version <= 5 ? count - 29 : 1;
        QCOMPARE(activities.size(), count - first + 1);
        for (int i = first; i <= count; ++i) {
            const Activity &activity = activities.at(i - first);
            QCOMPARE(activity.activityDate, qint64(i) * 1000);
            QCOMPARE(activity.serviceId, i % 3 == 0 ? std::optional<QString>(u"svc-a"_s) : std::nullopt);
            const QString useCase = i % 4 != 0     ? u"authenticate"_s
                                    : version <= 8 ? u"TO_CHANGEPIN"_s
                                                   : u"changePin"_s;
            QCOMPARE(activity.useCase, std::optional<QString>(useCase));
            QCOMPARE(activity.sdkLog, u"log "_s + QString::number(i));
            QCOMPARE(activity.exitCode, i % 2 == 0 ? 0 : 640004);
        }

        // New account links continue after the highest stored row number.
        awaitTask(database.updateAfterAuthenticate(tokens[1], Service(u"svc-new"_s, u"New"_s)));
        std::unique_ptr<SqliteDatabase> db = openFile();
        QCOMPARE(db->query(u"SELECT max(userId) AS m FROM users"_s).first().value(u"m"_s).toLongLong(), 6);
    }

    // A file of a newer client is opened with its tables and its version as they are, so that the newer
    // client does not upgrade it again.
    void newerVersionIsKept()
    {
        {
            std::unique_ptr<SqliteDatabase> db = openFile();
            for (const QString &statement : oldLayout(9))
                db->execute(statement);
            db->execute(u"CREATE TABLE pendingTransactions (pendingTransactionUri TEXT PRIMARY KEY NOT NULL, "
                        "pendingTransactionDate INTEGER NOT NULL)"_s);
            db->execute(u"CREATE TABLE futureThings (thing TEXT)"_s);
            db->insert(u"futureThings"_s, {{u"thing"_s, u"kept"_s}});
            db->insert(u"services"_s, {{u"serviceId"_s, u"svc-a"_s}, {u"serviceName"_s, u"Alpha Bank"_s}});
            db->setUserVersion(99);
        }
        const LogCapture log;
        awaitTask(KyvDatabase::initDatabase());
        QVERIFY(migrationLines(log).isEmpty());
        QVERIFY(
            log.records(u"DEBUG"_s).contains(u"[KyvDatabase] Database version 99 is newer, tables kept"_s));
        QCOMPARE(awaitTask(KyvDatabase::instance().getServiceByServiceId(u"svc-a"_s)).serviceName,
                 u"Alpha Bank"_s);
        std::unique_ptr<SqliteDatabase> db = openFile();
        QCOMPARE(db->userVersion(), 99);
        QCOMPARE(db->select(u"futureThings"_s).first().value(u"thing"_s).toString(), u"kept"_s);
        QVERIFY(KyvDatabaseFixture::unreadableFiles().isEmpty());
    }

    // Opening ahead of the start-up keeps only a file at the current version open, and does it quietly:
    // no file is created, upgraded or moved aside, nothing is logged. initDatabase then does what it always
    // does, with its usual reports.
    void openingAheadIsQuiet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << u"none"_s;
        QTest::newRow("current version") << u"current"_s;
        QTest::newRow("old version") << u"old"_s;
        QTest::newRow("not a database") << u"garbage"_s;
    }

    void openingAheadIsQuiet()
    {
        QFETCH(QString, file);
        const QString path = KyvDatabaseFixture::databasePath();
        if (file == u"current") {
            awaitTask(KyvDatabase::initDatabase());
            KyvDatabase::instance().closeDatabaseForTesting();
        } else if (file == u"old") {
            writeOldFile(5);
        } else if (file == u"garbage") {
            QFile garbage(path);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray("not a database") + QByteArray(5000, '.'));
        }
        const QByteArray before = QFile::exists(path) ? readTextFile(path).toLatin1() : QByteArray();
        const QDateTime modified = QFileInfo(path).lastModified();

        const LogCapture log;
        KyvDatabase::openInBackground();
        KyvDatabase::instance().waitUntilIdleForTesting();
        QVERIFY2(log.records().isEmpty(), qPrintable(log.records().join(u'\n')));
        QCOMPARE(QFile::exists(path), file != u"none");
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QVERIFY(KyvDatabaseFixture::unreadableFiles().isEmpty());
        if (file == u"old")
            QCOMPARE(openFile()->userVersion(), 5);
        if (file == u"garbage")
            QCOMPARE(readTextFile(path).toLatin1(), before);

        awaitTask(KyvDatabase::initDatabase());
        QCOMPARE(openFile()->userVersion(), 10);
        const QStringList records = log.records();
        QCOMPARE(records.filter(u"Creating database version 10"_s).size(),
                 file == u"none" || file == u"garbage" ? 1 : 0);
        QCOMPARE(records.filter(u"Upgrading database from version 5"_s).size(), file == u"old" ? 1 : 0);
        QCOMPARE(records.filter(u"Error while opening database"_s).size(), file == u"garbage" ? 1 : 0);
        QCOMPARE(KyvDatabaseFixture::unreadableFiles().size(), file == u"garbage" ? 1 : 0);
    }

    // A file that is not a database, or whose upgrade fails, is moved aside unchanged and a new database
    // is started; only the three newest such files are kept.
    void unreadableFileIsMovedAside()
    {
        const QString path = KyvDatabaseFixture::databasePath();
        for (int round = 1; round <= 4; ++round) {
            KyvDatabase::instance().closeDatabaseForTesting();
            QFile::remove(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray content =
                "not a database, round " + QByteArray::number(round) + QByteArray(5000, '.');
            file.write(content);
            file.close();
            QFile journal(path + u"-journal"_s);
            QVERIFY(journal.open(QIODevice::WriteOnly));
            // Starts with a zero byte, so SQLite does not take it for a journal to play back.
            journal.write(QByteArray(1, '\0') + "journal of round " + QByteArray::number(round));
            journal.close();

            const LogCapture log;
            awaitTask(KyvDatabase::initDatabase());
            const QStringList errors = log.records(u"ERROR"_s);
            QVERIFY2(errors.filter(u"[KyvDatabase] Error while opening database: "_s).size() == 1,
                     qPrintable(errors.join(u'\n')));
            QVERIFY(!errors.filter(u"[KyvDatabase] Unreadable database file moved aside to "_s).isEmpty());

            // The new database works, and the old bytes are where the log says.
            awaitTask(KyvDatabase::instance().insertOrUpdateService(Service(u"s"_s, u"Service"_s)));
            QCOMPARE(awaitTask(KyvDatabase::instance().getServiceByServiceId(u"s"_s)).serviceName,
                     u"Service"_s);
            const QStringList moved = KyvDatabaseFixture::unreadableFiles();
            QCOMPARE(moved.size(), std::min(round, 3));
            const QString newest = QDir(AppPaths::applicationSupportDirectory()).filePath(moved.last());
            QCOMPARE(readTextFile(newest).toUtf8(), content);
            QFile movedJournal(newest + u"-journal"_s);
            QVERIFY(movedJournal.open(QIODevice::ReadOnly));
            QCOMPARE(movedJournal.readAll(),
                     QByteArray(1, '\0') + "journal of round " + QByteArray::number(round));
            QVERIFY(!QFile::exists(path + u"-journal"_s));
        }
        // The oldest of the four went; the three newest stay, in time order.
        const QStringList moved = KyvDatabaseFixture::unreadableFiles();
        const QDir directory(AppPaths::applicationSupportDirectory());
        for (int i = 0; i < 3; ++i)
            QVERIFY(readTextFile(directory.filePath(moved[i]))
                        .startsWith(u"not a database, round %1"_s.arg(i + 2)));
    }

    void failedUpgradeIsRolledBackAndMovedAside()
    {
        // A version-4 file whose services lack the "host" column that the next step reads.
        writeOldFile(4);
        {
            std::unique_ptr<SqliteDatabase> db = openFile();
            db->execute(u"ALTER TABLE services RENAME COLUMN host TO somethingElse"_s);
        }
        awaitTask(KyvDatabase::initDatabase());
        QCOMPARE(awaitTask(KyvDatabase::instance().getAllTokens()).size(), 0);

        const QStringList moved = KyvDatabaseFixture::unreadableFiles();
        QCOMPARE(moved.size(), 1);
        std::unique_ptr<SqliteDatabase> old =
            openFile(QDir(AppPaths::applicationSupportDirectory()).filePath(moved.first()));
        QCOMPARE(old->userVersion(), 4);
        QCOMPARE(old->select(u"tokens"_s).size(), 2);
        QCOMPARE(old->select(u"activities"_s).size(), 45);
        QVERIFY(columnNames(*old, u"services"_s).contains(u"somethingElse"_s));
    }

    // A directory standing where the file belongs is moved aside with its content, like an unreadable file,
    // and a new database is started.
    void directoryInPlaceOfTheFileIsMovedAside()
    {
        const QString path = KyvDatabaseFixture::databasePath();
        QVERIFY(QDir().mkpath(path));
        QFile inside(path + u"/note.txt"_s);
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
        inside.close();

        const LogCapture log;
        awaitTask(KyvDatabase::initDatabase());
        awaitTask(KyvDatabase::instance().insertOrUpdateService(Service(u"s"_s, u"Service"_s)));
        QCOMPARE(awaitTask(KyvDatabase::instance().getServiceByServiceId(u"s"_s)).serviceName, u"Service"_s);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(openFile()->userVersion(), 10);
        QVERIFY(!log.records(u"ERROR"_s)
                     .filter(u"[KyvDatabase] Unreadable database file moved aside to "_s)
                     .isEmpty());
        const QStringList moved = KyvDatabaseFixture::unreadableFiles();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(readTextFile(QDir(AppPaths::applicationSupportDirectory()).filePath(moved.first()) +
                              u"/note.txt"_s),
                 u"kept"_s);
    }

    void damagedPagesAreSetAside_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("reading the keys") << u"read"_s;
        QTest::newRow("storing a registration") << u"register"_s;
        QTest::newRow("recording an activity") << u"activity"_s;
    }

    // A file with a sound header and damaged table pages opens, but every statement on its tables fails.
    // The first operation that meets the damage keeps a copy of the file aside, starts a new database in
    // the same file and runs on it. Another connection that has the file open sees the new database too.
    void damagedPagesAreSetAside()
    {
        QFETCH(QString, operation);
        const QString path = KyvDatabaseFixture::databasePath();
        awaitTask(KyvDatabase::initDatabase());
        KyvDatabase &database = KyvDatabase::instance();
        const Token key(u"k1"_s, TokenType::TT_10000002, u"Key"_s);
        const Service service(u"svc"_s, u"Service"_s);
        awaitTask(database.updateAfterRegister(User(std::nullopt, u"alice"_s), service, key));
        for (qint64 date = 1; date <= 5; ++date)
            awaitTask(database.insertActivity(Activity(date, u"svc"_s, u"authenticate"_s, std::nullopt,
                                                       std::nullopt, QString(2000, u'x'), 0)));
        database.closeDatabaseForTesting();

        // Every page after the first (which holds the header and the table definitions) overwritten.
        const qint64 pageSize =
            openFile()->query(u"PRAGMA page_size"_s).first().value(u"page_size"_s).toLongLong();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 2 * pageSize);
        QVERIFY(file.seek(pageSize));
        file.write(QByteArray(file.size() - pageSize, '\xa5'));
        file.close();
        const QByteArray damaged = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        std::unique_ptr<SqliteDatabase> other = openFile();
        QVERIFY_THROWS_EXCEPTION(SqliteException, other->select(u"activities"_s));

        const LogCapture log;
        awaitTask(KyvDatabase::initDatabase());
        if (operation == u"read") {
            QCOMPARE(awaitTask(database.getAllTokens()).size(), 0);
        } else if (operation == u"register") {
            awaitTask(database.updateAfterRegister(User(std::nullopt, u"bob"_s), service, key));
            QCOMPARE(awaitTask(database.getServicesForToken(key)).size(), 1);
        } else {
            awaitTask(database.insertActivity(
                Activity(9, std::nullopt, u"deleteToken"_s, std::nullopt, std::nullopt, u"log"_s, 0)));
            QCOMPARE(awaitTask(database.getActivities()).size(), 1);
        }

        const QStringList errors = log.records(u"ERROR"_s);
        QVERIFY2(errors.filter(u"[KyvDatabase] The database file is damaged: "_s).size() == 1,
                 qPrintable(errors.join(u'\n')));
        QCOMPARE(errors.filter(u"[KyvDatabase] Damaged database file copied aside to "_s).size(), 1);
        const QStringList moved = KyvDatabaseFixture::unreadableFiles();
        QCOMPARE(moved.size(), 1);
        QFile copy(QDir(AppPaths::applicationSupportDirectory()).filePath(moved.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == damaged);

        // The new database is whole, at the current version, and the other connection uses it.
        QVERIFY(other->isIntact());
        QCOMPARE(other->userVersion(), 10);
        QCOMPARE(tableNames(*other), currentTables);
        other->insert(u"services"_s, {{u"serviceId"_s, u"other"_s}, {u"serviceName"_s, u"Other"_s}});
        QCOMPARE(awaitTask(database.getServiceByServiceId(u"other"_s)).serviceName, u"Other"_s);
    }

    // Phones open the same file the same way; any other platform is refused before a file is made.
    void platforms()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Other);
        QString failure;
        try {
            awaitTask(KyvDatabase::initDatabase());
        } catch (const std::system_error &e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(failure.startsWith(u"Unsupported platform: "_s), qPrintable(failure));
        QVERIFY(!QFile::exists(KyvDatabaseFixture::databasePath()));
        // Operations before a successful open fail instead of touching anything.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, awaitTask(KyvDatabase::instance().getAllTokens()));

        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        awaitTask(KyvDatabase::initDatabase());
        KyvClient::simulatePlatformForTesting(std::nullopt);
        QCOMPARE(openFile()->userVersion(), 10);
    }

    // Desktop clients run one process per request, so two may create and write the file at once. The
    // second waits for the first; nothing is lost and nothing is moved aside.
    void twoProcessesWriteAtOnce()
    {
        KyvDatabase::instance().closeDatabaseForTesting();
        const int perProcess = 60;
        QList<QProcess *> children;
        for (int writer = 1; writer <= 2; ++writer) {
            auto *child = new QProcess(this);
            child->setProgram(QCoreApplication::applicationFilePath());
            child->setArguments({u"--writer"_s, QString::number(writer), QString::number(perProcess)});
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->setStandardOutputFile(QProcess::nullDevice());
            child->start();
            children << child;
        }
        bool finished = true;
        for (QProcess *child : std::as_const(children)) {
            if (!child->waitForFinished(120'000)) {
                finished = false;
                child->kill(); // the child's own process id
                child->waitForFinished();
            }
        }
        for (QProcess *child : std::as_const(children)) {
            QVERIFY(finished);
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
        qDeleteAll(children);

        awaitTask(KyvDatabase::initDatabase());
        KyvDatabase &database = KyvDatabase::instance();
        QVERIFY(KyvDatabaseFixture::unreadableFiles().isEmpty());
        QCOMPARE(awaitTask(database.getAllTokens()).size(), 2 * perProcess);
        QCOMPARE(awaitTask(database.getPendingTransactions()).size(), 2 * perProcess);
        for (int writer = 1; writer <= 2; ++writer) {
            for (int i = 0; i < perProcess; ++i) {
                const QString id = u"%1-%2"_s.arg(writer).arg(i);
                const Token token = awaitTask(database.getTokenByTokenId(u"key-"_s + id));
                const QList<Service> services = awaitTask(database.getServicesForToken(token));
                QCOMPARE(services.size(), 1);
                QCOMPARE(services.first().serviceId, u"svc-"_s + id);
            }
        }
    }

    // Twenty client processes record their activities at the same moment, all in the same millisecond.
    // Each entry is kept with its own code, on consecutive milliseconds.
    void twentyProcessesRecordInTheSameMillisecond()
    {
        awaitTask(KyvDatabase::initDatabase());
        KyvDatabase::instance().closeDatabaseForTesting();
        const int processes = 20;
        const qint64 date = QDateTime::currentMSecsSinceEpoch();
        QList<QProcess *> children;
        for (int n = 0; n < processes; ++n) {
            auto *child = new QProcess(this);
            child->setProgram(QCoreApplication::applicationFilePath());
            child->setArguments({u"--recorder"_s, QString::number(date), QString::number(700100 + n)});
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start();
            children << child;
        }
        // Each opens the database, says so (among its log lines), and waits to be released; then all are
        // released together.
        bool ready = true;
        for (QProcess *child : std::as_const(children)) {
            bool said = false;
            while (ready && !said) {
                if (child->canReadLine())
                    said = child->readLine() == "recorder ready\n";
                else
                    ready = child->waitForReadyRead(120'000);
            }
        }
        if (ready) {
            for (QProcess *child : std::as_const(children))
                child->write("go\n");
            for (QProcess *child : std::as_const(children))
                child->waitForBytesWritten(120'000);
        }
        bool finished = true;
        for (QProcess *child : std::as_const(children)) {
            if (!ready || !child->waitForFinished(120'000)) {
                finished = false;
                child->kill(); // the child's own process id
                child->waitForFinished();
            }
        }
        QList<int> exitCodes;
        for (QProcess *child : std::as_const(children))
            exitCodes << (child->exitStatus() == QProcess::NormalExit ? child->exitCode() : -1);
        qDeleteAll(children);
        QVERIFY(ready);
        QVERIFY(finished);
        QCOMPARE(exitCodes, QList<int>(processes, 0));

        awaitTask(KyvDatabase::initDatabase());
        QList<qint64> dates;
        QList<int> codes;
        for (const Activity &activity : awaitTask(KyvDatabase::instance().getActivities())) {
            dates << activity.activityDate;
            codes << activity.exitCode;
        }
        QList<qint64> expectedDates;
        QList<int> expectedCodes;
        for (int n = 0; n < processes; ++n) {
            expectedDates << date + n;
            expectedCodes << 700100 + n;
        }
        QCOMPARE(dates, expectedDates);
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, expectedCodes);
    }
};

// A child process of the two-process test: opens the database and registers keys, each at its own service,
// and stores pending transactions.
static int writerChild(const QStringList &args)
{
    useClientApplicationNames();
    const QString writer = args.value(2);
    const int count = args.value(3).toInt();
    try {
        awaitTask(KyvDatabase::initDatabase());
        KyvDatabase &database = KyvDatabase::instance();
        for (int i = 0; i < count; ++i) {
            const QString id = writer + u'-' + QString::number(i);
            awaitTask(database.updateAfterRegister(User(std::nullopt, u"account-"_s + id),
                                                   Service(u"svc-"_s + id, u"Service "_s + id),
                                                   Token(u"key-"_s + id, TokenType::TT_10000002, u"Key"_s)));
            awaitTask(database.insertPendingTransaction(PendingTransaction(u"kyv://request/"_s + id, i)));
        }
    } catch (const std::exception &e) {
        qCritical("writer %s failed: %s", qPrintable(writer), e.what());
        return 1;
    }
    return 0;
}

// A child process of the twenty-process test: opens the database, prints "recorder ready" (its log lines go
// to standard output too), waits for a line on its standard input, then records an activity of the given
// date with the given code.
static int recorderChild(const QStringList &args)
{
    useClientApplicationNames();
    const qint64 date = args.value(2).toLongLong();
    const int code = args.value(3).toInt();
    try {
        awaitTask(KyvDatabase::initDatabase());
        std::fputs("recorder ready\n", stdout); // in one piece between the log writer's lines
        std::fflush(stdout);
        std::string release;
        std::getline(std::cin, release);
        awaitTask(KyvDatabase::instance().insertActivity(
            Activity(date, u"svc"_s, u"authenticate"_s, std::nullopt, std::nullopt, u"log"_s, code)));
    } catch (const std::exception &e) {
        qCritical("recorder %d failed: %s", code, e.what());
        return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    if (app.arguments().value(1) == u"--writer") {
        status = writerChild(app.arguments());
    } else if (app.arguments().value(1) == u"--recorder") {
        status = recorderChild(app.arguments());
    } else {
        TestKyvDatabaseSchema test;
        status = QTest::qExec(&test, argc, argv);
    }
    checkLeaksBeforeExit();
    return status;
}

#include "test_kyv_database_schema.moc"
