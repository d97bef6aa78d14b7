// deleteUnknownTokens against the stand-in engine library: rows of keys the engine no longer holds go,
// everything else stays, and a failing engine deletes nothing. The start-up's deleteAndNameUnknownTokens
// then names the keys left that are still called "UNKNOWN".

#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/handlers/init_request_handler.h"
#include "logic/handlers/process_request_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/unknown_token_cleanup.h"
#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/exceptions/kyv_database_exception.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Runs the cleanup of stored keys against an engine loaded from a shared library and checks which
// rows stay. One key is registered through the engine for the whole run. Each test then starts
// from a new database holding that key and five others the engine does not hold. A scenario file,
// handed over through an environment variable, steers the engine's answers, and a journal in the
// same directory shows which calls reached it. A scenario has to be in place before the engine is
// opened, and the journal is cleared after the setup so that it shows only a test's own calls.
const QString engineLibrary = QStringLiteral(KYV_ENGINE_LIBRARY_DIR "/libtarvossa_capi.so");

KyvDatabase &db()
{
    return KyvDatabase::instance();
}

QString simHome()
{
    return qEnvironmentVariable("TARVOSSA_SIM_HOME");
}

// Replaces the previous scenario, since the file is truncated, and exports its path. A failing
// QVERIFY returns from this helper only, so the variable is then left as it was and the caller
// carries on.
void writeScenario(const QByteArray &json)
{
    const QString path = QDir(simHome()).filePath(u"scenario.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    qputenv("TARVOSSA_SIM_SCENARIO", path.toLocal8Bit());
}

// The engine calls made so far, in order, as "call" or "call:args".
QStringList journalCalls()
{
    QStringList calls;
    QFile file(QDir(simHome()).filePath(u"journal.jsonl"_s));
    // No journal file means that no call was recorded, which gives an empty list rather than a
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Splitting after the last newline leaves an empty piece, on which the JSON parser would
        // throw.
        if (line.trimmed().isEmpty())
            continue;
        const auto entry = nlohmann::json::parse(line.toStdString());
        QString call = QString::fromStdString(entry.at("call").get<std::string>());
        // Only this call carries its arguments, as compact JSON: args of {"tokenState": 0} give
        // getTokenList:{"tokenState":0}.
        if (call == u"getTokenList"_s)
            call += u':' + QString::fromStdString(entry.at("args").dump());
        calls << call;
    }
    return calls;
}

void clearJournal()
{
    QFile::remove(QDir(simHome()).filePath(u"journal.jsonl"_s));
}

// Registers a new device-bound key (30000003, no PIN) at nordbank through a transaction without data
// fields, so that the engine holds it; returns its identifier.
QString registerEngineKey()
{
    writeScenario(R"({"transactions": [{"service": "nordbank", "name": "quick-register",
                      "useCase": "register", "dataFields": []}]})");
    const QByteArray request =
        R"({"s":"nordbank","r":{"b":"https://login.nordbank.example"},"t":"quick-register"})";
    // The URL-safe alphabet without padding lets the request stand in the query without further
    // escaping.
    const QUrl uri(u"s-kyv://request?p="_s +
                   QString::fromLatin1(
                       request.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    awaitTask(GetApiHandler().handle());
    awaitTask(InitRequestHandler(uri, std::nullopt).handle());
    // Asks for keys not yet personalized and of this one type, so the first offer is the kind to
    // register.
    const GetTokenListResponse offers = awaitTask(
        GetTokenListWithFiltersHandler(TokenState::TS_NON_PERSONALIZED, QList{TokenType::TT_30000003})
            .handle());
    // With no offer, or an offer without identifier, this becomes an empty string, which
    // initTestCase checks for.
    const QString tokenId = offers.tokenList.value(0).tokenId.value_or(QString());
    KyvSdk::Json selected = {
        {"tokenId", tokenId.toStdString()}, {"tokenType", 30000003}, {"tokenName", "Device key"},
        {"creationDate", nullptr},          {"lastAccess", nullptr}, {"readerName", nullptr}};
    awaitTask(ProcessRequestHandler({}, {}, selected, Service(u"nordbank"_s, u"Nordbank Online"_s)).handle());
    awaitTask(CloseApiHandler().handle());
    // Keeps the registration scenario from steering engine calls made later.
    qunsetenv("TARVOSSA_SIM_SCENARIO");
    return tokenId;
}

QStringList storedIds()
{
    QStringList ids;
    for (const Token &token : awaitTask(db().getAllTokens()))
        ids << token.tokenId;
    return ids;
}

// One stored key of each kind the rule looks at, each with an account at its own service.
void storeKeys(const QString &engineKeyId)
{
    // The order matters: the tests compare identifiers and names in stored order, and the numbers
    // in generated names follow from it.
    const QList<Token> tokens{
        Token(engineKeyId, TokenType::TT_30000003, u"Device key"_s),  // held by the engine
        Token(u"gone-soft"_s, TokenType::TT_10000002, u"Old"_s),      // no longer in the engine
        Token(u"gone-plus"_s, TokenType::TT_70000002, u"Old plus"_s), // no longer in the engine
        Token(u"usb-out"_s, TokenType::TT_20000001, u"Stick"_s),      // USB key, not inserted
        Token(u"card-out"_s, TokenType::TT_40000001, u"eGK"_s),       // health card, not inserted
        Token(u"password"_s, TokenType::TT_10000001, u"Password"_s),  // user name and password
    };
    // The service identifier is derived from the key, as in svc-gone-soft, so a test can tell
    // whether the service of one particular key went with it.
    for (const Token &token : tokens)
        awaitTask(db().updateAfterRegister(User(std::nullopt, u"acct"_s),
                                           Service(u"svc-"_s + token.tokenId, u"Service"_s), token));
}

} // namespace

class TestKyvDatabaseUnknownTokens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        QVERIFY2(QFile::exists(engineLibrary), qPrintable(engineLibrary));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(engineLibrary));
        _engineKeyId = registerEngineKey();
        QVERIFY(!_engineKeyId.isEmpty());
    }

    void init()
    {
        // An earlier row may have left a transport pointing to a library that does not exist, so
        // the working one is set again.
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(engineLibrary));
        qunsetenv("TARVOSSA_SIM_SCENARIO");
        KyvDatabaseFixture::openNewDatabase();
        storeKeys(_engineKeyId);
        // Drops the calls of the registration and of earlier tests; the call counts and the
        // empty-journal check depend on this.
        clearJournal();
    }

    void cleanupTestCase() { KyvDatabaseFixture::removeDatabaseFiles(); }

    void deletesOnlyKeysTheEngineNoLongerHolds()
    {
        const LogCapture log;
        awaitTask(UnknownTokenCleanup::deleteUnknownTokens());

        QCOMPARE(storedIds(), (QStringList{_engineKeyId, u"usb-out"_s, u"card-out"_s, u"password"_s}));
        // Their accounts and services went with them.
        for (const QString &gone : {u"gone-soft"_s, u"gone-plus"_s}) {
            QVERIFY_THROWS_EXCEPTION(KyvDatabaseException,
                                     awaitTask(db().getServiceByServiceId(u"svc-"_s + gone)));
        }
        QCOMPARE(awaitTask(db().getServiceByServiceId(u"svc-usb-out"_s)).serviceId, u"svc-usb-out"_s);

        const QStringList debug = log.records(u"DEBUG"_s);
        QVERIFY(debug.contains(u"[KyvDatabase] Deleting 2 unknown tokens"_s));
        QVERIFY(debug.contains(u"[KyvDatabase] Deleting unknown token from database with ID gone-soft"_s));
        QVERIFY(debug.contains(u"[KyvDatabase] Deleting unknown token from database with ID gone-plus"_s));

        // The engine was asked for all personalized keys, without filters, and closed again.
        const QStringList calls = journalCalls();
        // The exact count also proves that one list request serves both deletions, with no extra
        // call per key.
        QCOMPARE(calls.size(), 3);
        QVERIFY(calls[0].startsWith(u"get"_s) && calls[0].endsWith(u"Api"_s));
        QCOMPARE(calls[1], u"getTokenList:{\"tokenState\":0}"_s);
        QCOMPARE(calls[2], u"closeApi"_s);

        // Nothing left to delete the second time.
        const LogCapture again;
        awaitTask(UnknownTokenCleanup::deleteUnknownTokens());
        // The filter matches both the summary message and the one for each key, so neither may
        // appear when there is nothing to delete.
        QVERIFY(again.records(u"DEBUG"_s).filter(u"unknown token"_s).isEmpty());
        QCOMPARE(storedIds().size(), 4);
    }

    // Keys the rule never deletes (and an empty database) need no engine at all.
    void noEngineWithoutDeletableKeys()
    {
        // Replaces the six keys stored by init with an empty database for the first run.
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(UnknownTokenCleanup::deleteUnknownTokens());
        const Token usb(u"usb-out"_s, TokenType::TT_20000001, u"Stick"_s);
        awaitTask(
            db().updateAfterRegister(User(std::nullopt, u"acct"_s), Service(u"svc"_s, u"Service"_s), usb));
        awaitTask(UnknownTokenCleanup::deleteUnknownTokens());
        QCOMPARE(storedIds(), QStringList{u"usb-out"_s});
        // Covers both runs, the one on the empty database and the one with only a USB key.
        QCOMPARE(journalCalls(), QStringList());
    }

    void failingEngineDeletesNothing_data()
    {
        QTest::addColumn<bool>("libraryMissing");
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<bool>("closesEngine");
        QTest::newRow("library missing") << true << QByteArray() << false;
        QTest::newRow("token list fails")
            << false << QByteArray(R"({"errors": [{"at": "getTokenList", "code": 640005}]})") << true;
        QTest::newRow("opening fails")
            << false << QByteArray(R"({"errors": [{"at": "getUnprovisionedApi", "code": 650002}]})") << true;
        QTest::newRow("entry without identifier")
            << false << QByteArray(R"({"errors": [{"at": "getTokenList", "answer":
                              {"success": true, "tokenList": [{"tokenType": 10000002, "tokenState": 0}]}}]})")
            << true;
        // Left out of the list, a malformed entry may be any stored key: the list tells no key gone.
        QTest::newRow("malformed entry")
            << false << QByteArray(R"({"errors": [{"at": "getTokenList", "answer":
                              {"success": true, "tokenList": [{"tokenType": 30000003, "tokenId": 5}]}}]})")
            << true;
    }

    void failingEngineDeletesNothing()
    {
        QFETCH(bool, libraryMissing);
        QFETCH(QByteArray, scenario);
        QFETCH(bool, closesEngine);
        if (libraryMissing)
            KyvSdk::instance().setTransport(
                std::make_shared<LibraryEngineTransport>(QDir(simHome()).filePath(u"no-such-library.so"_s)));
        else
            writeScenario(scenario);

        const LogCapture log;
        awaitTask(UnknownTokenCleanup::deleteUnknownTokens()); // never raises
        QCOMPARE(storedIds().size(), 6);
        // Exactly one error is logged per failed run, whatever the step that failed.
        QCOMPARE(
            log.records(u"ERROR"_s).filter(u"[KyvDatabase] Error while loading used token IDs: "_s).size(),
            1);
        if (closesEngine)
            QCOMPARE(journalCalls().last(), u"closeApi"_s);
    }

    void startUpNamesTheKeysLeft_data()
    {
        QTest::addColumn<QStringList>("calledUnknown");
        QTest::addColumn<bool>("libraryMissing");
        QTest::addColumn<QStringList>("names"); // of the keys left, in stored order

        const QString engineKey = u"Device key"_s;
        // Without such names the start-up only deletes, so the four keys left keep their own
        // names.
        QTest::newRow("none called UNKNOWN")
            << QStringList() << false << QStringList{engineKey, u"Stick"_s, u"eGK"_s, u"Password"_s};
        // Numbered among the keys left: the deleted ones count no more.
        QTest::newRow("a deleted key and a key left")
            << QStringList{u"gone-soft"_s, u"usb-out"_s} << false
            << QStringList{engineKey, u"Access key 2"_s, u"eGK"_s, u"Password"_s};
        // No engine, nothing deleted: naming still runs.
        QTest::newRow("engine missing") << QStringList{u"gone-soft"_s, u"usb-out"_s} << true
                                        << QStringList{engineKey,         u"Access key 2"_s, u"Old plus"_s,
                                                       u"Access key 4"_s, u"eGK"_s,          u"Password"_s};
    }
    void startUpNamesTheKeysLeft()
    {
        QFETCH(QStringList, calledUnknown);
        QFETCH(bool, libraryMissing);
        QFETCH(QStringList, names);
        {
            // Writes the names straight into the table through a separate connection, which the
            // enclosing block closes before the cleanup runs.
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            for (const QString &id : calledUnknown)
                file->update(u"tokens"_s, {{u"tokenName"_s, u"UNKNOWN"_s}}, u"tokenId = ?"_s, {id});
        }
        if (libraryMissing)
            KyvSdk::instance().setTransport(
                std::make_shared<LibraryEngineTransport>(QDir(simHome()).filePath(u"no-such-library.so"_s)));

        awaitTask(UnknownTokenCleanup::deleteAndNameUnknownTokens(u"Access key"_s));
        QStringList left;
        for (const Token &token : awaitTask(db().getAllTokens()))
            left << token.tokenName;
        QCOMPARE(left, names);
    }

private:
    // Identifier given out by the engine, so it is known only at run time. Set once in
    // initTestCase and stored again by each init.
    QString _engineKeyId;
};

KYV_TEST_GUILESS_MAIN(TestKyvDatabaseUnknownTokens)
#include "test_kyv_database_unknown_tokens.moc"
