// The database work of one request, as the request handler does it after the engine accepted an
// authentication: insertOrUpdateService, updateAfterAuthenticate, insertActivity. Runs on a database
// of 1 000 keys, 5 000 accounts (at 200 services) and 30 activities, in a temporary directory, and prints
// milliseconds per request.
//
//     bench_database [requests]      (default 300)

#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/test_app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The account count is a multiple of the key count, so each key gets 5000 / 1000 = 5 accounts. The
// index formulas in populate and main both rest on these three counts.
constexpr int keyCount = 1000;
constexpr int accountCount = 5000;
constexpr int serviceCount = 200;

// Padding to four digits gives ids below 10 000 the same length: keyId(7) is
// "key-0007-0123456789". populate and main both build ids here, so a request's token matches a
// stored row.
QString keyId(int i)
{
    return u"key-%1-0123456789"_s.arg(i, 4, 10, QLatin1Char('0'));
}

QString serviceId(int i)
{
    return u"service-%1"_s.arg(i);
}

// Fills the new database directly, in one transaction.
void populate()
{
    // Nothing here creates tables, so main has to call openNewDatabase first.
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 10'000);
    // Without the surrounding transaction SQLite would commit after each of the more than 16 000
    // inserts.
    db->transaction(SqliteDatabase::TransactionMode::Immediate, [&db] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < serviceCount; ++i)
            db->insert(u"services"_s,
                       {{u"serviceId"_s, serviceId(i)}, {u"serviceName"_s, u"Service %1"_s.arg(i)}});
        // Type and name follow from the index by the same rule main applies to its Token, so a
        // request describes a key just as it is stored.
        for (int i = 0; i < keyCount; ++i)
            db->insert(u"tokens"_s, {{u"tokenId"_s, keyId(i)},
                                     {u"tokenType"_s, i % 2 ? 10000002 : 70000002},
                                     {u"tokenName"_s, u"Access key %1"_s.arg(i + 1)},
                                     {u"creationDate"_s, now - i},
                                     {u"lastAccess"_s, now - i}});
        // Accounts 7, 1007, 2007, 3007 and 4007 go to key 7, at services 7, 44, 81, 118 and 155.
        // The step of 37 keeps the five apart modulo 200. The id returned for the user row links
        // the other two tables to it.
        for (int i = 0; i < accountCount; ++i) {
            const qint64 userId = db->insert(u"users"_s, {{u"accountId"_s, u"account-%1"_s.arg(i)}});
            db->insert(u"tokenToUsers"_s, {{u"tokenId"_s, keyId(i % keyCount)}, {u"userId"_s, userId}});
            // Each key has five accounts, at five different services.
            db->insert(u"userToServices"_s,
                       {{u"userId"_s, userId},
                        {u"serviceId"_s, serviceId((i % keyCount + i / keyCount * 37) % serviceCount)}});
        }
        // The table starts at its limit, so the first timed insertActivity already meets a full
        // one. These dates lie before those main hands out.
        for (int i = 0; i < KyvDatabase::maxActivities; ++i)
            db->insert(u"activities"_s, {{u"activityDate"_s, now - 100'000 + i},
                                         {u"serviceId"_s, serviceId(i)},
                                         {u"useCase"_s, u"authenticate"_s},
                                         {u"accountId"_s, u"account-%1"_s.arg(i)},
                                         {u"tokenInfo"_s, u"Soft-Token (key-0...56789)"_s},
                                         {u"sdkLog"_s, QString(4000, u'l')},
                                         {u"exitCode"_s, 0}});
    });
}

// Takes a copy because it sorts. The rank is rounded down without interpolation: for 300 values
// and p = 0.95, 0.95 * 299 = 284.05 picks index 284. The list must not be empty.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

} // namespace

int main(int argc, char *argv[])
{
    // Never the user's own files: the application-support directory goes into a temporary directory.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Has to be set before the database path is first worked out, which happens in openNewDatabase
    // and populate.
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toLocal8Bit());
    QCoreApplication app(argc, argv);
    useClientApplicationNames();
    // Text that is not a number converts to 0 and so gives one request.
    const int requests = std::max(1, app.arguments().value(1, u"300"_s).toInt());

    KyvDatabaseFixture::openNewDatabase();
    populate();
    KyvDatabase &database = KyvDatabase::instance();

    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(requests));
    // Raised by one per request, so no two activities share a date and each new one is the latest.
    qint64 activityDate = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < requests; ++i) {
        // 7919 and 1000 have no common factor, so the first 1000 requests hit 1000 different keys,
        // in scattered order: 0, 919, 838, 757.
        const int key = (i * 7919) % keyCount;
        // Mostly the service of the key's first account; every tenth request another one, often new to it.
        const int service = i % 10 == 9 ? (key * 13 + i) % serviceCount : key % serviceCount;
        const Token token(keyId(key), key % 2 ? TokenType::TT_10000002 : TokenType::TT_70000002,
                          u"Access key %1"_s.arg(key + 1));
        const Service requestService(serviceId(service), u"Service %1"_s.arg(service));
        const Activity activity(++activityDate, requestService.serviceId, u"authenticate"_s,
                                u"account-%1"_s.arg(key), u"Soft-Token (key-0...56789)"_s,
                                QString(4000, u'l'), 0);

        // Started after the request's values are built, so the samples hold the three database
        // calls alone. The mean comes from the total instead and includes that preparation.
        QElapsedTimer timer;
        timer.start();
        awaitTask(database.insertOrUpdateService(requestService));
        awaitTask(database.updateAfterAuthenticate(token, requestService));
        awaitTask(database.insertActivity(activity));
        milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double elapsed = static_cast<double>(total.nsecsElapsed()) / 1e6;

    std::printf("bench_database: %d requests on %d keys, %d accounts, %d activities\n", requests, keyCount,
                accountCount, KyvDatabase::maxActivities);
    std::printf("  ms per request: mean %.3f  median %.3f  p95 %.3f  max %.3f\n", elapsed / requests,
                percentile(milliseconds, 0.5), percentile(milliseconds, 0.95),
                *std::max_element(milliseconds.begin(), milliseconds.end()));
    KyvDatabaseFixture::removeDatabaseFiles();
    return 0;
}
