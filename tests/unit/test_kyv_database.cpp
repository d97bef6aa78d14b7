// The operations of the local database on a real "kyv.db": the row mappings, the hand-made cascades, the
// updates after a request, the activity limit and pending transactions.

#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/database/sqlite_exception.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/exceptions/unknown_token_type_exception.h"
#include "support/await_task.h"
#include "support/file_size_limit.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/app_localizations.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

KyvDatabase &db()
{
    return KyvDatabase::instance();
}

Token softToken(const QString &id, const QString &name = u"Key"_s)
{
    return Token(id, TokenType::TT_10000002, name);
}

QStringList ids(const QList<Service> &services)
{
    QStringList result;
    for (const Service &service : services)
        result << service.serviceId;
    return result;
}

QStringList ids(const QList<Token> &tokens)
{
    QStringList result;
    for (const Token &token : tokens)
        result << token.tokenId;
    return result;
}

// Rows of a table read straight from the file.
int rowCount(const QString &table)
{
    std::unique_ptr<SqliteDatabase> file = SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
    return static_cast<int>(file->select(table).size());
}

// The message of the KyvDatabaseException that `task` raises; empty when it raises none.
template <typename T>
QString databaseFailure(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const KyvDatabaseException &e) {
        return e.message().value_or(QString());
    }
    return {};
}

Activity activityAt(qint64 date, const QString &useCase = u"authenticate"_s)
{
    return Activity(date, u"svc"_s, useCase, u"alice"_s, u"Soft-Token (k1)"_s, u"engine log"_s, 0);
}

} // namespace

class TestKyvDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }
    void init() { KyvDatabaseFixture::openNewDatabase(); }
    void cleanupTestCase() { KyvDatabaseFixture::removeDatabaseFiles(); }

    void rowsMapBothWays()
    {
        const Token stored(u"usb-1"_s, TokenType::TT_20000001, u"My stick"_s, 100, 200, u"Reader A"_s);
        awaitTask(db().updateToken(stored));
        const Token read = awaitTask(db().getTokenByTokenId(u"usb-1"_s));
        QCOMPARE(read.tokenType, TokenType::TT_20000001);
        QCOMPARE(read.tokenName, u"My stick"_s);
        QCOMPARE(read.creationDate, std::optional<qint64>(100));
        QCOMPARE(read.readerName, std::optional<QString>(u"Reader A"_s));
        QCOMPARE(stored.toMap().value(u"tokenType"_s).toInt(), 20000001);

        const Activity activity(5, std::nullopt, u"deleteToken"_s, std::nullopt, u"USB Crypto Key (usb-1)"_s,
                                u"log"_s, 640004);
        awaitTask(db().insertActivity(activity));
        const Activity back = awaitTask(db().getActivities()).first();
        QCOMPARE(back.serviceId, std::nullopt);
        QCOMPARE(back.accountId, std::nullopt);
        QCOMPARE(back.useCase, std::optional<QString>(u"deleteToken"_s));
        QCOMPARE(back.exitCode, 640004);

        QCOMPARE(User(7, u"bob"_s).toMap(), (QVariantMap{{u"accountId"_s, u"bob"_s}}));
    }

    // Reads that expect one row raise 700003 with the row count, after logging it.
    void missingRowsRaise()
    {
        const LogCapture log;
        QCOMPARE(databaseFailure(db().getTokenByTokenId(u"nope"_s)),
                 u"Found 0 Token(s) in database with id: nope"_s);
        QCOMPARE(databaseFailure(db().getServiceByServiceId(u"gone"_s)),
                 u"Found 0 Service(s) in database with id: gone"_s);
        QCOMPARE(databaseFailure(db().getTokenForUser(User(42))),
                 u"Found 0 Token(s) in database for User with id: 42"_s);
        QVERIFY(
            log.records(u"WARNING"_s)
                .contains(
                    u"[KyvDatabase] DATABASE_ERROR (700003): Found 0 Token(s) in database with id: nope"_s));
        QVERIFY(
            log.records(u"ERROR"_s)
                .contains(
                    u"[KyvDatabase] DATABASE_ERROR (700003): Found 0 Service(s) in database with id: gone"_s));
    }

    void updateTokenStampsLastAccess()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // No row yet: inserted with its own creation date (none here).
        awaitTask(db().updateToken(softToken(u"k1"_s, u"First"_s)));
        Token stored = awaitTask(db().getTokenByTokenId(u"k1"_s));
        QCOMPARE(stored.creationDate, std::nullopt);
        QVERIFY(stored.lastAccess && *stored.lastAccess >= before);

        // Stored: the creation date stays, the rest is replaced, the last access is now.
        awaitTask(db().updateToken(Token(u"k2"_s, TokenType::TT_70000002, u"Two"_s, 1000, 2000)));
        awaitTask(db().updateToken(Token(u"k2"_s, TokenType::TT_70000002, u"Renamed"_s, 5555, 1)));
        stored = awaitTask(db().getTokenByTokenId(u"k2"_s));
        QCOMPARE(stored.tokenName, u"Renamed"_s);
        QCOMPARE(stored.creationDate, std::optional<qint64>(1000));
        QVERIFY(*stored.lastAccess >= before);
    }

    // A key linked by two accounts to services A and B, while another key also has an account at B: the key,
    // its accounts and A go; B, the other key and its account stay; activities and pending requests too.
    void deleteTokenCascades()
    {
        const Token key = softToken(u"k1"_s);
        const Token other = softToken(u"k2"_s);
        awaitTask(
            db().updateAfterRegister(User(std::nullopt, u"a-user"_s), Service(u"A"_s, u"Alpha"_s), key));
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"b-user"_s), Service(u"B"_s, u"Beta"_s), key));
        awaitTask(
            db().updateAfterRegister(User(std::nullopt, u"b-other"_s), Service(u"B"_s, u"Beta"_s), other));
        awaitTask(db().insertActivity(activityAt(1)));
        awaitTask(db().insertPendingTransaction(PendingTransaction(u"kyv://p"_s, 1)));

        awaitTask(db().deleteToken(key));

        QCOMPARE(ids(awaitTask(db().getAllTokens())), QStringList{u"k2"_s});
        QCOMPARE(databaseFailure(db().getServiceByServiceId(u"A"_s)),
                 u"Found 0 Service(s) in database with id: A"_s);
        QCOMPARE(awaitTask(db().getServiceByServiceId(u"B"_s)).serviceName, u"Beta"_s);
        QCOMPARE(ids(awaitTask(db().getServicesForToken(other))), QStringList{u"B"_s});
        QCOMPARE(rowCount(u"users"_s), 1);
        QCOMPARE(rowCount(u"userToServices"_s), 1);
        QCOMPARE(rowCount(u"tokenToUsers"_s), 1);
        QCOMPARE(rowCount(u"activities"_s), 1);
        QCOMPARE(rowCount(u"pendingTransactions"_s), 1);

        // Deleting a key without any row changes nothing.
        awaitTask(db().deleteToken(softToken(u"never-stored"_s)));
        QCOMPARE(rowCount(u"services"_s), 1);
    }

    void updateAfterAuthenticateLinksNewServicesOnly()
    {
        const Token key = softToken(u"k1"_s);
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"alice"_s), Service(u"A"_s, u"Alpha"_s), key));

        // Known service: no new account, but its new name is stored.
        awaitTask(db().updateAfterAuthenticate(key, Service(u"A"_s, u"Alpha Renamed"_s)));
        QCOMPARE(rowCount(u"users"_s), 1);
        QCOMPARE(awaitTask(db().getServiceByServiceId(u"A"_s)).serviceName, u"Alpha Renamed"_s);

        // New service: one account without account name.
        awaitTask(db().updateAfterAuthenticate(key, Service(u"B"_s, u"Beta"_s)));
        QCOMPARE(ids(awaitTask(db().getServicesForToken(key))), (QStringList{u"A"_s, u"B"_s}));
        const std::optional<User> user =
            awaitTask(db().getOldestUserForTokenAndService(key, Service(u"B"_s, u"ignored"_s)));
        QVERIFY(user && user->userId);
        QCOMPARE(user->accountId, std::nullopt);

        // A key the database did not know yet is stored on the way.
        awaitTask(db().updateAfterAuthenticate(softToken(u"new"_s), Service(u"A"_s, u"Alpha"_s)));
        QCOMPARE(ids(awaitTask(db().getServicesForToken(softToken(u"new"_s)))), QStringList{u"A"_s});
    }

    // The same key registered twice at one service: two accounts, the service listed twice, the first
    // account is the oldest.
    void registeringTwiceCreatesTwoAccounts()
    {
        const Token key = softToken(u"k1"_s);
        const Service service(u"A"_s, u"Alpha"_s);
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"first"_s), service, key));
        const qint64 created = *awaitTask(db().getTokenByTokenId(u"k1"_s)).creationDate;
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"second"_s), service,
                                           softToken(u"k1"_s, u"Again"_s)));

        QCOMPARE(ids(awaitTask(db().getServicesForToken(key))), (QStringList{u"A"_s, u"A"_s}));
        QCOMPARE(awaitTask(db().getOldestUserForTokenAndService(key, service))->accountId,
                 std::optional<QString>(u"first"_s));
        QCOMPARE(awaitTask(db().getOldestUserForTokenAndService(key, Service(u"Z"_s, u"Z"_s))), std::nullopt);
        const Token stored = awaitTask(db().getTokenByTokenId(u"k1"_s));
        QCOMPARE(stored.tokenName, u"Again"_s);
        QCOMPARE(*stored.creationDate, created);
    }

    // The users of a service are ordered by account name; the stored rows are returned, not the objects
    // passed in.
    void tokensAndUsersForService()
    {
        const Service service(u"A"_s, u"Alpha"_s);
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"zoe"_s), service,
                                           softToken(u"k1"_s, u"Stored one"_s)));
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"adam"_s), service,
                                           softToken(u"k2"_s, u"Stored two"_s)));
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"eve"_s), Service(u"B"_s, u"Beta"_s),
                                           softToken(u"k3"_s)));

        QStringList names;
        for (const User &user : awaitTask(db().getUsersForService(service)))
            names << user.accountId.value_or(QString());
        QCOMPARE(names, (QStringList{u"adam"_s, u"zoe"_s}));

        const QList<Token> offered{softToken(u"k1"_s, u"Offered"_s), softToken(u"k3"_s, u"Offered"_s)};
        const QList<Token> known = awaitTask(db().getTokensForService(offered, service));
        QCOMPARE(ids(known), QStringList{u"k1"_s});
        QCOMPARE(known.first().tokenName, u"Stored one"_s);
        QVERIFY(known.first().creationDate);
    }

    // Keys still named "UNKNOWN" are numbered among all keys by creation date, keys without one first.
    void nameUnknownTokens()
    {
        {
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            const auto add = [&file](const QString &id, const QString &name, const QVariant &created) {
                file->insert(u"tokens"_s, {{u"tokenId"_s, id},
                                           {u"tokenType"_s, 10000002},
                                           {u"tokenName"_s, name},
                                           {u"creationDate"_s, created},
                                           {u"lastAccess"_s, 1}});
            };
            add(u"C"_s, u"UNKNOWN"_s, 300);
            add(u"B"_s, u"UNKNOWN"_s, 200);
            add(u"A"_s, u"Named"_s, QVariant());
            add(u"D"_s, u"Unknown"_s, 400); // not exactly the placeholder
        }
        awaitTask(db().nameUnknownTokens(AppLocalizations(QLocale(QLocale::English)).access_key()));
        QStringList names;
        for (const Token &token : awaitTask(db().getAllTokens()))
            names << token.tokenId + u'=' + token.tokenName;
        QCOMPARE(names,
                 (QStringList{u"C=Access key 3"_s, u"B=Access key 2"_s, u"A=Named"_s, u"D=Unknown"_s}));

        // Named keys keep their names; in German the text is that language's.
        {
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            file->update(u"tokens"_s, {{u"tokenName"_s, u"UNKNOWN"_s}}, u"tokenId = ?"_s, {u"D"_s});
        }
        awaitTask(db().nameUnknownTokens(AppLocalizations(QLocale(QLocale::German)).access_key()));
        QCOMPARE(awaitTask(db().getTokenByTokenId(u"D"_s)).tokenName, u"Zugangsschlüssel 4"_s);
        QCOMPARE(awaitTask(db().getTokenByTokenId(u"B"_s)).tokenName, u"Access key 2"_s);
    }

    void keyOfAnUnknownTypeLeftOut_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("expected"); // the identifiers read, "-" for none
        QTest::newRow("all keys") << u"getAllTokens"_s << QStringList{u"soft-1"_s, u"card-1"_s};
        QTest::newRow("health cards") << u"getElectronicHealthcardTokens"_s << QStringList{u"card-1"_s};
        QTest::newRow("keys by identifiers")
            << u"getTokensByTokenIds"_s << QStringList{u"soft-1"_s, u"-"_s, u"card-1"_s};
        QTest::newRow("keys of a service") << u"getTokensForService"_s << QStringList{u"soft-1"_s};
        // The newer client's key is kept for it, not deleted as unknown.
        QTest::newRow("keys left after the clean-up") << u"deleteUnknownTokens"_s << QStringList{u"card-1"_s};
    }

    // A newer client sharing the file stored a key of a type this version does not know: the reads of
    // several keys leave that one out, with a warning, and read the others.
    void keyOfAnUnknownTypeLeftOut()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, expected);
        const Service service(u"svc"_s, u"Service"_s);
        for (const Token &token : {softToken(u"soft-1"_s), softToken(u"future-1"_s),
                                   Token(u"card-1"_s, TokenType::TT_40000001, u"eGK"_s)})
            awaitTask(db().updateAfterRegister(User(std::nullopt, u"acct"_s), service, token));
        {
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            file->update(u"tokens"_s, {{u"tokenType"_s, 99999999}}, u"tokenId = ?"_s, {u"future-1"_s});
        }

        const LogCapture log;
        const QStringList all{u"soft-1"_s, u"future-1"_s, u"card-1"_s};
        QStringList got;
        if (read == u"getAllTokens"_s) {
            got = ids(awaitTask(db().getAllTokens()));
        } else if (read == u"getElectronicHealthcardTokens"_s) {
            got = ids(awaitTask(db().getElectronicHealthcardTokens()));
        } else if (read == u"getTokensByTokenIds"_s) {
            for (const std::optional<Token> &token : awaitTask(db().getTokensByTokenIds(all)))
                got << (token ? token->tokenId : u"-"_s);
        } else if (read == u"getTokensForService"_s) {
            got = ids(awaitTask(
                db().getTokensForService({softToken(u"soft-1"_s), softToken(u"future-1"_s)}, service)));
        } else {
            got = ids(awaitTask(db().deleteUnknownTokens({})));
        }
        QCOMPARE(got, expected);
        QVERIFY(log.records(u"WARNING"_s)
                    .contains(u"[KyvDatabase] Ignore stored token of an unknown type: UNKNOWN_TOKEN_TYPE "
                              "(700013): Unknown Token Type: 99999999"_s));
        // The row stays as the newer client wrote it; alone, the key's read tells why it fails.
        QCOMPARE(rowCount(u"tokens"_s), read == u"deleteUnknownTokens"_s ? 2 : 3);
        QVERIFY_THROWS_EXCEPTION(UnknownTokenTypeException, awaitTask(db().getTokenByTokenId(u"future-1"_s)));
    }

    void activityLimit()
    {
        for (qint64 date = 1; date <= 30; ++date)
            awaitTask(db().insertActivity(activityAt(date * 10)));
        QCOMPARE(awaitTask(db().getActivities()).size(), 30);

        // The 31st removes the oldest, even when it is itself older than the rest.
        awaitTask(db().insertActivity(activityAt(305)));
        QList<Activity> activities = awaitTask(db().getActivities(true));
        QCOMPARE(activities.size(), 30);
        QCOMPARE(activities.first().activityDate, 305);
        QCOMPARE(activities.last().activityDate, 20);
        QCOMPARE(awaitTask(db().getActivities(false)).first().activityDate, 20);

        awaitTask(db().deleteAllActivities());
        QCOMPARE(awaitTask(db().getActivities()).size(), 0);
    }

    // A write that does not fit (a full disk: here the largest file this process may write) fails as a
    // passing failure, which the request screen shows as a failure, and what was stored before stays
    // whole.
    void writeThatDoesNotFit()
    {
        for (qint64 date = 1; date <= 5; ++date)
            awaitTask(db().insertActivity(activityAt(date * 10)));
        const qint64 size = QFileInfo(KyvDatabaseFixture::databasePath()).size();
        Activity large = activityAt(60);
        large.sdkLog = QString(200'000, u'l');
        std::optional<SqliteException> failure;
        {
            const FileSizeLimit limit(size);
            try {
                awaitTask(db().insertActivity(large));
            } catch (const SqliteException &e) {
                failure = e;
            }
        }
        QVERIFY2(failure, "stored");
        // SQLite calls a file past the limit a write failure, a full disk "disk full": neither is damage.
        QVERIFY(failure->isTransient());
        QVERIFY(!failure->isDamage());

        QCOMPARE(awaitTask(db().getActivities()).size(), 5);
        QVERIFY(SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000)->isIntact());
        // Room again: the same write is stored.
        awaitTask(db().insertActivity(large));
        QCOMPARE(awaitTask(db().getActivities()).size(), 6);
    }

    void activityOfATakenMillisecond_data()
    {
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<qint64>("recorded");
        QTest::newRow("free") << QList<qint64>{100, 300} << qint64(200) << qint64(200);
        QTest::newRow("taken by the newest") << QList<qint64>{100, 300} << qint64(300) << qint64(301);
        // After every stored one, so that the newest entry is the one recorded last.
        QTest::newRow("taken, newer ones stored")
            << QList<qint64>{100, 101, 105} << qint64(100) << qint64(106);
        QList<qint64> full;
        for (qint64 date = 10; date <= 300; date += 10)
            full << date;
        // Still only the newest 30 remain: the oldest goes, not the one just recorded.
        QTest::newRow("taken, history full") << full << qint64(10) << qint64(301);
    }

    // Two client processes that finish in the same millisecond both keep their activity.
    void activityOfATakenMillisecond()
    {
        QFETCH(QList<qint64>, stored);
        QFETCH(qint64, wanted);
        QFETCH(qint64, recorded);
        for (qint64 date : std::as_const(stored))
            awaitTask(db().insertActivity(activityAt(date)));
        awaitTask(db().insertActivity(activityAt(wanted, u"register"_s)));

        QList<qint64> dates;
        for (const Activity &activity : awaitTask(db().getActivities())) {
            dates << activity.activityDate;
            if (activity.useCase == u"register"_s)
                QCOMPARE(activity.activityDate, recorded);
        }
        QList<qint64> expected = stored;
        expected << recorded;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(dates, expected.mid(std::max<qsizetype>(0, expected.size() - KyvDatabase::maxActivities)));
    }

    void pendingTransactions()
    {
        const QString uri = u"https://example.org/kyv?p=eyJzIjoiQSJ9"_s;
        awaitTask(db().insertPendingTransaction(PendingTransaction(uri, 100)));
        awaitTask(db().insertPendingTransaction(PendingTransaction(uri + u"x"_s, 300)));
        awaitTask(db().insertPendingTransaction(PendingTransaction(u"kyv://third"_s, 200)));
        QVERIFY_THROWS_EXCEPTION(SqliteException,
                                 awaitTask(db().insertPendingTransaction(PendingTransaction(uri, 400))));

        QList<qint64> dates;
        for (const PendingTransaction &pending : awaitTask(db().getPendingTransactions()))
            dates << pending.pendingTransactionDate;
        QCOMPARE(dates, (QList<qint64>{300, 200, 100}));

        // Deleting needs the exact text.
        awaitTask(db().deletePendingTransaction(uri.toUpper()));
        awaitTask(db().deletePendingTransaction(uri.chopped(1)));
        QCOMPARE(awaitTask(db().getPendingTransactions()).size(), 3);
        awaitTask(db().deletePendingTransaction(uri));
        QCOMPARE(awaitTask(db().getPendingTransactions()).size(), 2);
        awaitTask(db().deleteAllPendingTransactions());
        QCOMPARE(awaitTask(db().getPendingTransactions()).size(), 0);
    }

    // Values reach SQLite only as bound parameters: quotes and SQL in a value are stored as text.
    // Every request stores its service: a row that holds the same values already is not written again (each
    // write is flushed to disk); a changed name is.
    void unchangedServiceIsNotWrittenAgain()
    {
        awaitTask(db().insertOrUpdateService(Service(u"svc"_s, u"Alpha Bank"_s)));
        const QString path = KyvDatabaseFixture::databasePath();
        const QDateTime written = QFileInfo(path).lastModified();
        QThread::msleep(20); // a later write would show in the file's time
        awaitTask(db().insertOrUpdateService(Service(u"svc"_s, u"Alpha Bank"_s)));
        QCOMPARE(QFileInfo(path).lastModified(), written);

        awaitTask(db().insertOrUpdateService(Service(u"svc"_s, u"Alpha Bank Online"_s)));
        QVERIFY(QFileInfo(path).lastModified() > written);
        QCOMPARE(awaitTask(db().getServiceByServiceId(u"svc"_s)).serviceName, u"Alpha Bank Online"_s);
    }

    void valuesAreBoundNotSpliced()
    {
        const QString hostile = u"x'); DROP TABLE services; --"_s;
        awaitTask(db().insertOrUpdateService(Service(hostile, hostile)));
        QCOMPARE(awaitTask(db().getServiceByServiceId(hostile)).serviceName, hostile);
        QCOMPARE(rowCount(u"services"_s), 1);
    }

    void healthCardTokens()
    {
        awaitTask(db().updateToken(Token(u"egk"_s, TokenType::TT_40000001, u"eGK"_s)));
        awaitTask(db().updateToken(softToken(u"soft"_s)));
        QCOMPARE(ids(awaitTask(db().getElectronicHealthcardTokens())), QStringList{u"egk"_s});
    }
};

KYV_TEST_GUILESS_MAIN(TestKyvDatabase)
#include "test_kyv_database.moc"
