#include "logic/handlers/get_api_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/request_handler.h"
#include "logic/token_selection.h"
#include "model/client_customization.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_application_exception.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/scripted_request_ui.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/app_settings.h"

#include <QTest>

using namespace Qt::StringLiterals;
using T = TokenType;

namespace {
// Milliseconds, the unit of the access times here: 24 * 3600 * 1000 = 86,400,000.
constexpr qint64 day = 24 * 3600 * 1000;
// A fixed moment instead of the clock, so the order of the access times is the same on each run.
constexpr qint64 today = 1'700'000'000'000;

// The id doubles as the name, which lets a row be identified by one short word. Leaving out
// lastAccess makes a key that was never used, which is different from one used at time 1.
Token key(const char *id, TokenType type, std::optional<qint64> lastAccess = std::nullopt)
{
    return Token(QString::fromLatin1(id), type, QString::fromLatin1(id), std::nullopt, lastAccess);
}

// Keeps the order of the list, so a comparison with the result checks order as well as content.
QStringList ids(const QList<Token> &tokens)
{
    QStringList result;
    for (const Token &token : tokens)
        result << token.tokenId;
    return result;
}

// Only newTokenOnRegister varies between the callers; the checks in this class do not look at the
// colour or the backgrounds.
ClientCustomization customization(bool newTokenOnRegister)
{
    ClientCustomization::Fields fields;
    fields.baseColor = QColor(0x02, 0x77, 0xA6);
    fields.verticalBackground = QByteArray("x");
    fields.horizontalBackground = QByteArray("x");
    fields.newTokenOnRegister = newTokenOnRegister;
    return ClientCustomization(fields);
}

const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);

// A key that the engine holds (registered nowhere there) and the client may know: `services` are those
// the client stores an account at (an empty list: its row alone), `daysAgo` its last use (none: never).
struct KnownKey
{
    const char *id;
    TokenType type;
    QStringList services;
    std::optional<int> daysAgo;
    bool stored = true;
};

// What a request offers, as text: the identifiers of the keys already set up, sorted.
QStringList sortedIds(const QList<Token> &tokens)
{
    QStringList result = ids(tokens);
    result.sort();
    return result;
}

// Gives 0 when the task completes, so a test expecting a failure code also fails if nothing is
// thrown. Only application exceptions are turned into a code; another exception type leaves this
// function and fails the test. The task is taken by value and moved on because a QCoro task cannot
// be copied.
int failureCode(QCoro::Task<TransactionTokens> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const KyvApplicationException &e) {
        return e.code();
    }
    return 0;
}
} // namespace

class TestTokenSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // The transport belongs to the one shared SDK instance, so setting it once serves the
        // whole class; init() only renews the state behind it.
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    // Qt Test runs this before each test function and before each data row. The reset comes first,
    // so that the API is then fetched from an engine without the keys inserted by an earlier test.
    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        GetApiHandler getApi;
        awaitTask(getApi.handle());
    }

    // Runs after failed tests too, so a check that stops noKeyForAuthentication() early cannot
    // leave its simulated platform to the tests that follow.
    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void lastAccessed_data()
    {
        QTest::addColumn<QList<Token>>("tokens");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("latest wins") << QList<Token>{key("a", T::TT_10000002, today - day),
                                                     key("b", T::TT_10000002, today)}
                                     << u"b"_s;
        // With equal times the position in the list decides, so a later key must be strictly newer
        // to replace an earlier one.
        QTest::newRow("tie keeps the earlier")
            << QList<Token>{key("a", T::TT_10000002, today), key("b", T::TT_10000002, today)} << u"a"_s;
        // Time 1 is the smallest possible margin: a key with any access time, however old, goes
        // before one that has none.
        QTest::newRow("unused loses")
            << QList<Token>{key("a", T::TT_10000002), key("b", T::TT_10000002, 1)} << u"b"_s;
        QTest::newRow("none used: the first")
            << QList<Token>{key("a", T::TT_10000002), key("b", T::TT_10000002)} << u"a"_s;
    }

    void lastAccessed()
    {
        QFETCH(QList<Token>, tokens);
        QFETCH(QString, chosen);
        QCOMPARE(TokenSelection::_getLastAccessedToken(tokens).tokenId, chosen);
    }

    // Strength is compared first and the access time matters only between keys of equal strength.
    // In these rows the expected key is the stronger one but the older or never used one, so
    // choosing by time alone would give the wrong answer; the last row has only one candidate.
    void strongestLastAccessed_data()
    {
        QTest::addColumn<QList<Token>>("tokens");
        QTest::addColumn<QString>("chosen");
        // The USB key was last used at today - 7 * day, that is 604,800,000 ms before the software
        // key, and still wins.
        QTest::newRow("USB key of last week beats a software key of today")
            << QList<Token>{key("soft", T::TT_10000002, today), key("usb", T::TT_20000001, today - 7 * day)}
            << u"usb"_s;
        QTest::newRow("auto before device-bound")
            << QList<Token>{key("hard", T::TT_30000005, today), key("auto", T::TT_80000003)} << u"auto"_s;
        QTest::newRow("device-bound before PIN software key")
            << QList<Token>{key("plus", T::TT_70000002, today), key("hard", T::TT_30000003)} << u"hard"_s;
        QTest::newRow("PIN software key before software key")
            << QList<Token>{key("soft", T::TT_10000002, today), key("plus", T::TT_70000002)} << u"plus"_s;
        QTest::newRow("user name and password before the health card")
            << QList<Token>{key("egk", T::TT_40000001), key("up", T::TT_10000001)} << u"up"_s;
        QTest::newRow("only the health card") << QList<Token>{key("egk", T::TT_40000001)} << u"egk"_s;
    }

    void strongestLastAccessed()
    {
        QFETCH(QList<Token>, tokens);
        QFETCH(QString, chosen);
        QCOMPARE(TokenSelection::_getStrongestLastAccessedToken(tokens).tokenId, chosen);
    }

    // The rows show when a new key replaces one already registered with the service: it goes
    // before user name and password and before the health card, but not before an existing
    // software key.
    void preselectForRegistration_data()
    {
        QTest::addColumn<QList<Token>>("personalized");
        QTest::addColumn<QList<Token>>("notPersonalized");
        QTest::addColumn<QString>("chosen");
        const Token newKey = key("new", T::TT_70000002);
        QTest::newRow("user name and password alone")
            << QList<Token>{key("up", T::TT_10000001)} << QList<Token>{} << u"up"_s;
        QTest::newRow("user name and password or a new key")
            << QList<Token>{key("up", T::TT_10000001)} << QList<Token>{newKey} << u"new"_s;
        QTest::newRow("health card or a new key")
            << QList<Token>{key("egk", T::TT_40000001)} << QList<Token>{newKey} << u"new"_s;
        QTest::newRow("an existing software key")
            << QList<Token>{key("soft", T::TT_10000002)} << QList<Token>{newKey} << u"soft"_s;
        // Without personalized keys the strongest new one is taken, not the first in the list: the
        // software key stands first here, yet the PIN software key is chosen.
        QTest::newRow("nothing personalized")
            << QList<Token>{} << QList<Token>{key("s", T::TT_10000002), newKey} << u"new"_s;
    }

    void preselectForRegistration()
    {
        QFETCH(QList<Token>, personalized);
        QFETCH(QList<Token>, notPersonalized);
        QFETCH(QString, chosen);
        QCOMPARE(TokenSelection::_preselectTokenForRegisterAndAddToken(personalized, notPersonalized).tokenId,
                 chosen);
    }

    void keysForTransaction_data()
    {
        QTest::addColumn<UseCase>("useCase");
        QTest::addColumn<QList<KnownKey>>("keys");
        QTest::addColumn<QStringList>(
            "offered"); // the keys already set up, besides the user name and password
        QTest::addColumn<QString>("preselected"); // "new": one of the new keys
        const QStringList here{u"nordbank"_s};
        const QStringList there{u"civitas"_s};
        const QStringList nowhere;

        // Authentication: the keys stored for the service win over the one used last elsewhere.
        QTest::newRow("authenticate: stored for the service beats used later elsewhere")
            << UseCase::authenticate
            << QList<KnownKey>{{"bank", T::TT_10000002, here, 3}, {"city", T::TT_70000002, there, 0}}
            << QStringList{u"bank"_s, u"city"_s} << u"bank"_s;
        QTest::newRow("authorize: the latest of those stored for the service")
            << UseCase::authorize
            << QList<KnownKey>{{"old", T::TT_70000002, here, 7},
                               {"recent", T::TT_10000002, here, 1},
                               {"city", T::TT_30000003, there, 0}}
            << QStringList{u"city"_s, u"old"_s, u"recent"_s} << u"recent"_s;
        QTest::newRow("authenticate: stored for the service beside another")
            << UseCase::authenticate
            << QList<KnownKey>{{"city", T::TT_10000002, there, 0}, {"both", T::TT_10000002, there + here, 5}}
            << QStringList{u"both"_s, u"city"_s} << u"both"_s;
        QTest::newRow("authenticate: none stored for the service, the latest of all")
            << UseCase::authenticate
            << QList<KnownKey>{{"a", T::TT_70000002, there, 2},
                               {"b", T::TT_10000002, there, 0},
                               {"unknown", T::TT_70000002, nowhere, std::nullopt, false}}
            << QStringList{u"a"_s, u"b"_s, u"unknown"_s} << u"b"_s;

        // Registration: the keys registered at the service already are not offered again.
        QTest::newRow("register: registered here left out, the rest offered")
            << UseCase::register_
            << QList<KnownKey>{{"bank", T::TT_70000002, here, 0},
                               {"city", T::TT_10000002, there, 2},
                               {"loose", T::TT_10000002, nowhere, 1},
                               {"unknown", T::TT_10000002, nowhere, std::nullopt, false}}
            << QStringList{u"city"_s, u"loose"_s, u"unknown"_s} << u"loose"_s;
        QTest::newRow("registerWithSecrets: registered here beside another service")
            << UseCase::registerWithSecrets << QList<KnownKey>{{"both", T::TT_70000002, there + here, 0}}
            << QStringList{} << u"new"_s;
        QTest::newRow("addToken: registered here left out")
            << UseCase::addToken
            << QList<KnownKey>{{"bank", T::TT_30000003, here, 0}, {"city", T::TT_10000002, there, 4}}
            << QStringList{u"city"_s} << u"city"_s;
    }

    // The stand-in engine holds the keys; the client's database knows where each was used and when.
    void keysForTransaction()
    {
        QFETCH(UseCase, useCase);
        QFETCH(QList<KnownKey>, keys);
        QFETCH(QStringList, offered);
        QFETCH(QString, preselected);
        for (const KnownKey &known : keys) {
            const QString id = QString::fromLatin1(known.id);
            SimEngine::addKey(tokenTypeToInt(known.type), id);
            if (!known.stored)
                continue;
            QList<Service> at;
            for (const QString &serviceId : known.services)
                at << (serviceId == nordbank.serviceId ? nordbank : civitas);
            KyvDatabaseFixture::storeKey(Token(id, known.type, id), at,
                                         known.daysAgo ? std::optional(today - *known.daysAgo * day)
                                                       : std::nullopt);
        }

        ScriptedRequestUi ui;
        const TransactionTokens tokens = awaitTask(TokenSelection::getTokensForTransaction(
            std::nullopt, {}, nordbank, useCase, customization(false), ui));
        QStringList expected = offered << u"username-password"_s;
        expected.sort();
        QCOMPARE(sortedIds(tokens.personalizedTokens), expected);
        if (preselected == u"new")
            QVERIFY(ids(tokens.notPersonalizedTokens).contains(tokens.preselectedToken.tokenId));
        else
            QCOMPARE(tokens.preselectedToken.tokenId, preselected);
        QVERIFY(ui.hardwareTokenDialogs.isEmpty());
    }

    // The engine always offers the user name and password method; with new keys on registration only the
    // new keys remain, strongest first.
    void registrationWithNewKeysOnly()
    {
        ScriptedRequestUi ui;
        const TransactionTokens tokens = awaitTask(TokenSelection::getTokensForTransaction(
            std::nullopt, {}, civitas, UseCase::register_, customization(true), ui));
        QVERIFY(tokens.personalizedTokens.isEmpty());
        QVERIFY(!tokens.notPersonalizedTokens.isEmpty());
        // Compares each key with its predecessor. Equal strength is allowed, so the list may hold
        // several keys of the same strength in a row.
        for (qsizetype i = 1; i < tokens.notPersonalizedTokens.size(); ++i)
            QVERIFY(tokens.notPersonalizedTokens[i - 1].compareStrength(tokens.notPersonalizedTokens[i]) >=
                    0);
        // The list was checked to be non-empty above; first() on an empty list would be an error
        // of its own.
        QCOMPARE(tokens.preselectedToken.tokenId, tokens.notPersonalizedTokens.first().tokenId);
        QCOMPARE(tokens.preselectedToken.tokenName, u"New access key"_s);

        // Without that rule the user name and password method stays and a new key is preselected.
        const TransactionTokens plain = awaitTask(TokenSelection::getTokensForTransaction(
            std::nullopt, {}, civitas, UseCase::register_, customization(false), ui));
        QCOMPARE(ids(plain.personalizedTokens), QStringList{u"username-password"_s});
        QVERIFY(!plain.preselectedToken.isUsernamePassword());
        // Holds for both calls, since they share the one recording interface: registration with
        // new keys available does not ask for a hardware key.
        QVERIFY(ui.hardwareTokenDialogs.isEmpty());
    }

    // Entries of the engine's lists that cannot be read or lack their identifier cost only their own keys.
    void malformedEntriesLeftOut()
    {
        using Json = nlohmann::ordered_json;
        const auto answer = [](int tokenState, const char *tokenList) {
            return Json{{"at", "getTokenList"},
                        {"tokenState", tokenState},
                        {"answer", {{"success", true}, {"tokenList", Json::parse(tokenList)}}}};
        };
        SimEngine::useScenario(Json{
            {"errors", Json::array({answer(0, R"([{"tokenType": 10000001, "tokenId": "username-password"}, 5,
                                                  {"tokenType": 10000002}])"),
                                    answer(1, R"([{"tokenType": 70000002, "tokenId": "new-1"},
                                                  {"tokenId": "new-2"}, null])")})}});
        ScriptedRequestUi ui;
        const TransactionTokens tokens = awaitTask(TokenSelection::getTokensForTransaction(
            std::nullopt, {}, civitas, UseCase::register_, customization(false), ui));
        QCOMPARE(ids(tokens.personalizedTokens), QStringList{u"username-password"_s});
        QCOMPARE(ids(tokens.notPersonalizedTokens), QStringList{u"new-1"_s});
        QCOMPARE(tokens.preselectedToken.tokenId, u"new-1"_s);
    }

    void noKeyForAuthentication_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop") << true;
        QTest::newRow("phone") << false;
    }

    // No USB key is inserted: a phone fails at once, a desktop asks for the key and looks once more.
    void noKeyForAuthentication()
    {
        QFETCH(bool, desktop);
        // Simulates the platform, so both branches run on whichever system executes the tests.
        KyvClient::simulatePlatformForTesting(desktop ? KyvClient::Platform::Linux
                                                      : KyvClient::Platform::Android);
        ScriptedRequestUi ui;
        QCOMPARE(failureCode(TokenSelection::getTokensForTransaction(std::nullopt, {T::TT_20000001}, nordbank,
                                                                     UseCase::authenticate,
                                                                     customization(false), ui)),
                 700001);
        // Each entry of the list is one dialog, and its flag tells the use case: true for
        // authentication, false for the registration below. A single entry on the desktop means
        // that the user is asked once; the second look finds no key either and ends with the same
        // code as on the phone.
        QCOMPARE(ui.hardwareTokenDialogs, desktop ? QList<bool>{true} : QList<bool>{});

        // A second recorder keeps the registration dialogs apart from the authentication dialog
        // already noted. Registration without a key has its own error code, 700002 instead of
        // 700001.
        ScriptedRequestUi registration;
        QCOMPARE(failureCode(TokenSelection::getTokensForTransaction(std::nullopt, {T::TT_20000001}, nordbank,
                                                                     UseCase::register_, customization(false),
                                                                     registration)),
                 700002);
        QCOMPARE(registration.hardwareTokenDialogs, desktop ? QList<bool>{false} : QList<bool>{});
    }

    // A demanded key the engine lists but the database does not know; a demanded key nobody has.
    void demandedKey()
    {
        // The tool prints the id of the inserted key, which is needed below to demand exactly this
        // key.
        const QString usbId =
            SimEngine::tool({u"insert-usb"_s, u"--type"_s, u"20000001"_s, u"--reader"_s, u"Reader A"_s});
        QVERIFY(!usbId.isEmpty());
        ScriptedRequestUi ui;
        TokenIdentifier demanded;
        demanded.tokenId = usbId;
        demanded.tokenType = T::TT_20000001;
        const TransactionTokens tokens = awaitTask(TokenSelection::getTokensForTransaction(
            demanded, {}, nordbank, UseCase::authenticate, customization(false), ui));
        QCOMPARE(ids(tokens.personalizedTokens), QStringList{usbId});
        // The database is new and has no row for this key, so the name comes from the client's
        // text for unknown keys.
        QCOMPARE(tokens.preselectedToken.tokenName, u"Unknown access key"_s);

        // Only the id changes. The USB key of the demanded type is still inserted, so the failure
        // shows that a matching type does not replace a matching id.
        demanded.tokenId = u"nobody-has-this-key"_s;
        QCOMPARE(failureCode(TokenSelection::getTokensForTransaction(
                     demanded, {}, nordbank, UseCase::authenticate, customization(false), ui)),
                 700004);
        QVERIFY(ui.hardwareTokenDialogs.isEmpty());
    }

    // The engine knows which reader holds a USB key now; the stored row keeps its own.
    void usbReaderNameFromTheEngine()
    {
        const QString usbId =
            SimEngine::tool({u"insert-usb"_s, u"--type"_s, u"20000001"_s, u"--reader"_s, u"Reader B"_s});
        const Token stored(usbId, T::TT_20000001, u"My stick"_s, today, today, u"Old reader"_s);
        // Stores the key with the service and with a reader name that differs from the engine's,
        // so the checks can tell which source each value came from.
        awaitTask(KyvDatabase::instance().updateAfterAuthenticate(stored, nordbank));
        const QList<Token> tokens = awaitTask(TokenSelection::_getPersonalizedTokens({}, nordbank));
        // Searches by id instead of taking the first entry, because the engine may offer other
        // methods in the same list.
        const auto usb =
            std::find_if(tokens.cbegin(), tokens.cend(), [&](const Token &t) { return t.tokenId == usbId; });
        QVERIFY(usb != tokens.cend());
        QCOMPARE(usb->tokenName, u"My stick"_s);
        QCOMPARE(usb->readerName, std::optional<QString>(u"Reader B"_s));
        // Reads the row again: the engine's reader name was put only into the returned key and not
        // written back to the database.
        QCOMPARE(awaitTask(KyvDatabase::instance().getTokenByTokenId(usbId)).readerName,
                 std::optional<QString>(u"Old reader"_s));
    }

    // Up to 10 characters are shown in full, longer ids as the first five, three dots and the last
    // five. For 11 characters only the "5" in the middle disappears, for 12 characters "56".
    void shortenedIdentifier_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 characters") << u"0123456789"_s << u"0123456789"_s;
        QTest::newRow("11 characters") << u"0123456789A"_s << u"01234...6789A"_s;
        QTest::newRow("12 characters") << u"0123456789AB"_s << u"01234...789AB"_s;
    }

    void shortenedIdentifier()
    {
        QFETCH(QString, id);
        QFETCH(QString, shown);
        QCOMPARE(Token(id, T::TT_10000002, u"n"_s).getShortenedTokenId(), shown);
    }
};

KYV_TEST_GUILESS_MAIN(TestTokenSelection)
#include "test_token_selection.moc"
