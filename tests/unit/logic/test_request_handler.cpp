#include "logic/connectivity_checker.h"
#include "logic/handlers/get_token_data_fields_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/push_notifications_manager.h"
#include "logic/request_handler.h"
#include "logic/request_link.h"
#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/max_uri_length_exceeded_exception.h"
#include "model/exceptions/rooted_device_exception.h"
#include "model/exceptions/unsupported_os_version_exception.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_device_integrity.h"
#include "support/fake_push_messaging.h"
#include "support/fake_utils_host.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_request_ui.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/error_texts.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"
#include "utils/utils_channel.h"

#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using P = KyvClient::Platform;

Q_DECLARE_METATYPE(KyvClient::Platform)
Q_DECLARE_METATYPE(DeviceIntegrity::Status)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Sets the value of the field named `name`; the field must be an entry.
void fill(const InputFieldList &fields, const QString &name, const QString &value)
{
    // The list is const but holds shared pointers, so the value written here lands in the very
    // field object that the request owns.
    for (const std::shared_ptr<InputField> &field : fields) {
        if (field->getName() == name) {
            auto entry = std::dynamic_pointer_cast<TextInputField>(field);
            // The check macros return from this helper and not from the test: the failure is
            // recorded, and the caller carries on with its next statement.
            QVERIFY2(entry, qPrintable(name));
            entry->value = value;
            return;
        }
    }
    QFAIL(qPrintable(u"no field "_s + name));
}

// The key's inputs as the engine asks for them, every entry filled with `secret` (the user name and
// password method gets "demo" as its user name).
QCoro::Task<InputFieldList> tokenInput(Token token, QString secret)
{
    // Token and secret are taken by value since this is a coroutine: it goes on after a
    // suspension, when a caller's temporary might be gone.
    Json operation;
    operation["operation"] = "TO_PREPAREUSAGE";
    operation["tokenId"] = token.tokenId.toStdString();
    operation["tokenType"] = tokenTypeToInt(token.tokenType);
    // The handler is a named local so that it stays alive in the coroutine until the awaited
    // answer has come.
    GetTokenDataFieldsHandler handler(operation);
    const GetTokenDataFieldsResponse response = co_await handler.handle();
    // A key for which the engine lists no inputs gives an empty list, and processRequest is then
    // sent no token input.
    InputFieldList fields = response.tokenDataFieldList.value_or(InputFieldList());
    for (const std::shared_ptr<InputField> &field : fields) {
        // Fields that are not text entries keep the value they came with. Of the entries,
        // "username" gets "demo" and any other one the secret, so one helper serves both the
        // password method and keys with a PIN.
        if (auto entry = std::dynamic_pointer_cast<TextInputField>(field))
            entry->value = entry->name == u"username" ? u"demo"_s : secret;
    }
    co_return fields;
}

// A transaction screen that confirms with `token` (picked by `pick` from what the screen offers), the
// request's fields with `userValues` filled in, and the key's inputs filled with `secret`.
ScriptedRequestUi::TransactionScript confirmWith(std::function<Token(const TransactionTokens &)> pick,
                                                 QString secret,
                                                 QList<QPair<QString, QString>> userValues = {},
                                                 QString tokenName = {})
{
    // Everything is captured by value because the script runs long after confirmWith has returned.
    // The captures live in the closure and not in the coroutine, so the stored script must stay in
    // place until the transaction has been answered.
    return [=](TransactionScreenData data) -> QCoro::Task<std::optional<TransactionResult>> {
        Token token = pick(data.transactionTokens);
        // An empty name means that the user left the key's name alone, and the offered token goes
        // back unchanged.
        if (!tokenName.isEmpty())
            token.tokenName = tokenName;
        TransactionResult result;
        result.confirmed = true;
        result.selectedToken = token;
        // The screen's widgets write into the request's own fields.
        result.userInput = data.dataFields;
        // Copying the list copied pointers, so filling result.userInput also changes
        // data.dataFields.
        for (const auto &[name, value] : userValues)
            fill(result.userInput, name, value);
        // This calls the engine in the middle of a request, between initRequest and
        // processRequest, while it is still open.
        result.tokenInput = co_await tokenInput(token, secret);
        co_return result;
    };
}

Token preselected(const TransactionTokens &tokens)
{
    return tokens.preselectedToken;
}

Token newKeyOfType(TokenType type, const TransactionTokens &tokens)
{
    for (const Token &token : tokens.notPersonalizedTokens) {
        if (token.tokenType == type)
            return token;
    }
    // Throwing ends the test with a clear reason; a default token returned from here would look
    // like a choice the user had made.
    throw std::runtime_error("no new key of that type offered");
}

// Read from the database at each call. Tests that run several requests take last() as the activity
// of the latest one.
QList<Activity> activities()
{
    return awaitTask(KyvDatabase::instance().getActivities());
}

// Blocks until the request has ended and lets its exception through, which the tests for failures
// depend on. The text goes straight to QUrl here, without RequestLink::parse.
RequestResult run(RequestHandler &handler, const QString &link)
{
    return awaitTask(handler.handleRequest(QUrl(link)));
}

// Returns the code of the failure, or 0 if the request ended without one. An exception of a type
// other than E is not caught and fails the test, so naming E checks the kind of failure along with
// its code.
template <typename E>
int failureCode(RequestHandler &handler, const QString &link)
{
    try {
        run(handler, link);
    } catch (const E &e) {
        return e.code();
    }
    return 0;
}

// A link that is exactly `length` characters long.
QString paddedLink(const QString &link, int length)
{
    // The filler goes into a parameter of its own, so "p" stays readable. For a link of 300
    // characters, "&pad=" makes 305, and a length of 2083 adds 1778 times "x". The length must be
    // at least that of the link plus 5.
    const QString start = link + u"&pad="_s;
    return start + QString(length - start.size(), u'x');
}
} // namespace

class TestRequestHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // updateCheck depends on this version: it has to be lower than the 2.0.0 configured by the
        // portal.
        QCoreApplication::setApplicationVersion(u"1.0.0"_s);
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    // Qt Test calls this before each row of a data table as well, so a row never sees activities,
    // keys or engine calls of the row before it.
    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        // Tests start with the connectivity check on; those that need it off save the setting
        // themselves after this.
        awaitTask(AppSettings::saveConnectivityCheck(true));
        awaitTask(ProxySettings::saveProxyMode(ProxyMode::NONE));
    }

    void cleanup()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
        DeviceIntegrity::install(nullptr);
    }

    // The user name and password method answers: nothing is stored about the key, but the activity is.
    void authenticateWithUserNameAndPassword()
    {
        ScriptedRequestUi ui;
        ui.onTransactionScreen = confirmWith(preselected, u"demo1234"_s);
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s));

        QVERIFY(result.completed);
        QVERIFY(result.deletePending);
        QCOMPARE(ui.lastTransactionScreen->service.serviceName, u"Nordbank Online"_s);
        QCOMPARE(ui.lastTransactionScreen->useCase, UseCase::authenticate);
        QCOMPARE(ui.lastTransactionScreen->transactionTokens.preselectedToken.tokenType,
                 TokenType::TT_10000001);
        // The name field comes already filled, although the password method stores no key to carry
        // that name.
        QCOMPARE(ui.lastTransactionScreen->tokenNameDataField->value,
                 std::optional<QString>(u"Access key 2"_s));
        QCOMPARE(ui.resultScreens.size(), 1); // the login answers with result fields
        QVERIFY(awaitTask(KyvDatabase::instance().getAllTokens()).isEmpty());

        const QList<Activity> recorded = activities();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].exitCode, 0);
        QCOMPARE(recorded[0].serviceId, std::optional<QString>(u"nordbank"_s));
        QCOMPARE(recorded[0].useCase, std::optional<QString>(u"authenticate"_s));
        // The token id is shortened to its first and last five characters: "username-password"
        // becomes "usern...sword".
        QCOMPARE(recorded[0].tokenInfo, std::optional<QString>(u"Username / Password (usern...sword)"_s));
        QVERIFY(recorded[0].sdkLog.contains(u"initRequest"_s));

        const QStringList calls = SimEngine::journalCalls();
        // The opening sequence is looked for from the first getUnprovisionedApi on, so calls
        // journaled before it do not matter. It also shows that a fresh database leads to the
        // unprovisioned start.
        QCOMPARE(calls.mid(calls.indexOf(u"getUnprovisionedApi"_s)).first(3),
                 (QStringList{u"getUnprovisionedApi"_s, u"initRequest"_s, u"getEncodedConfig"_s}));
        QVERIFY(calls.contains(u"processRequest"_s));
        // Closing the engine comes after everything else, including the reading of its log for the
        // activity.
        QCOMPARE(calls.last(), u"closeApi"_s);
        QVERIFY(!SimEngine::journalText().contains("demo1234"));
        // The configuration is kept for the next start: the engine opens provisioned from now on.
        QVERIFY(awaitTask(AppSettings::loadEncodedConfig()).has_value());
    }

    // A new key registered with the name the user chose, then used to authenticate; a wrong PIN reports
    // the remaining retries.
    void registerThenAuthenticate()
    {
        ScriptedRequestUi ui;
        // The user picks a new key, since none is registered yet, fills in the two fields the
        // service asks for and overrides the suggested key name.
        ui.onTransactionScreen = confirmWith(
            [](const TransactionTokens &t) { return newKeyOfType(TokenType::TT_70000002, t); }, u"24681357"_s,
            {{u"accountId"_s, u"erika.m"_s}, {u"email"_s, u"erika@example.org"_s}}, u"My laptop key"_s);
        RequestHandler registration(ui);
        const RequestResult registered =
            run(registration, SimEngine::requestLink(u"nordbank"_s, u"register"_s));
        QVERIFY(registered.completed);

        const QList<Token> tokens = awaitTask(KyvDatabase::instance().getAllTokens());
        QCOMPARE(tokens.size(), 1);
        QCOMPARE(tokens[0].tokenName, u"My laptop key"_s);
        QCOMPARE(tokens[0].tokenType, TokenType::TT_70000002);
        // The stored registration is followed step by step: from the key to its service, then from
        // key and service to the account, whose id is what the user typed as "accountId".
        const QList<Service> services = awaitTask(KyvDatabase::instance().getServicesForToken(tokens[0]));
        QCOMPARE(services.size(), 1);
        QCOMPARE(services[0].serviceId, u"nordbank"_s);
        const std::optional<User> account =
            awaitTask(KyvDatabase::instance().getOldestUserForTokenAndService(tokens[0], services[0]));
        QVERIFY(account);
        QCOMPARE(account->accountId, std::optional<QString>(u"erika.m"_s));
        QCOMPARE(activities().last().accountId, std::optional<QString>(u"erika.m"_s));

        // The registered key is preselected for the next login at this service.
        ScriptedRequestUi login;
        // The same PIN is used as at registration; the engine accepts it because its state is kept
        // from one request to the next within a test.
        login.onTransactionScreen = confirmWith(preselected, u"24681357"_s);
        RequestHandler authentication(login);
        QVERIFY(run(authentication, SimEngine::requestLink(u"nordbank"_s, u"login"_s)).completed);
        QCOMPARE(login.lastTransactionScreen->transactionTokens.preselectedToken.tokenId, tokens[0].tokenId);
        QCOMPARE(activities().size(), 2);
        QVERIFY(
            awaitTask(KyvDatabase::instance().getTokenByTokenId(tokens[0].tokenId)).lastAccess.has_value());

        ScriptedRequestUi wrong;
        // This PIN differs from the registered one, so the engine refuses the request after the
        // user has confirmed.
        wrong.onTransactionScreen = confirmWith(preselected, u"99999999"_s);
        RequestHandler wrongPin(wrong);
        try {
            run(wrongPin, SimEngine::requestLink(u"nordbank"_s, u"login"_s));
            QFAIL("a wrong PIN must fail");
        } catch (const KyvSdkException &e) {
            QCOMPARE(e.code(), 640004);
            // The first wrong attempt leaves two retries. The count comes from the parameters of
            // the engine's error.
            QCOMPARE(e.error()->intParameter("remainingRetries"), std::optional<qint64>(2));
            QCOMPARE(e.serviceName(), std::optional<QString>(u"Nordbank Online"_s));
        }
        // A failed request is recorded like a successful one, with the engine's code in place of
        // 0.
        QCOMPARE(activities().last().exitCode, 640004);
        QVERIFY(!SimEngine::journalText().contains("24681357"));
    }

    void cancelAtTheTransactionScreen()
    {
        ScriptedRequestUi ui; // no script: the screen closes without a decision
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        QVERIFY(!result.completed);
        QVERIFY(result.deletePending);
        // Cancelling is neither a success nor a failure, so it leaves no activity behind.
        QVERIFY(activities().isEmpty());
        // The engine is told about the cancellation before it is closed, and nothing is called
        // after that.
        QCOMPARE(SimEngine::journalCalls().mid(SimEngine::journalCalls().size() - 2),
                 (QStringList{u"cancelRequest"_s, u"closeApi"_s}));
    }

    // A cancel answer that reports remaining retries keeps the pending transaction.
    void cancelWithRemainingRetries()
    {
        // The answer has success true together with an error, so it is the remaining retries that
        // keep the transaction and not a failed cancel. Without a script the screen closes
        // undecided, which is what leads to cancelRequest. The parameter is a boolean here, while
        // a wrong PIN reports a number.
        SimEngine::useScenario(Json::parse(R"({"errors": [{"at": "cancelRequest", "answer":
            {"success": true, "error": {"errorCode": 611028, "parameters": {"remainingRetries": true}}}}]})"));
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        QVERIFY(!result.completed);
        QVERIFY(!result.deletePending);
    }

    void resultScreenOnlyForResultFields_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<int>("resultFields"); // -1: no result screen
        QTest::newRow("result fields") << u"nordbank"_s << u"login"_s << 2;
        QTest::newRow("only hidden and meta result fields") << u"nordbank"_s << u"quiet-login"_s << 2;
        QTest::newRow("no result fields") << u"civitas"_s << u"login"_s << -1;
        QTest::newRow("no result fields after a new key") << u"tarvossa-portal"_s << u"add-key"_s << -1;
    }

    // The result screen comes only when the engine's final answer has data fields (hidden and meta ones
    // count); without one the request still ends completed, with what it stores and its activity.
    void resultScreenOnlyForResultFields()
    {
        QFETCH(QString, service);
        QFETCH(QString, transaction);
        QFETCH(int, resultFields);
        SimEngine::useScenario(Json::parse(R"({"transactions": [{"service": "nordbank", "name": "quiet-login",
            "useCase": "authenticate", "dataFields": [], "resultDataFields": [
                {"type": "_hidden_", "name": "sessionId", "value": "@random"},
                {"type": "_meta_", "name": "channel", "value": "web", "readOnly": true}]}]})"));
        const bool registration = transaction == u"add-key";
        ScriptedRequestUi ui;
        if (registration)
            ui.onTransactionScreen = confirmWith(
                [](const TransactionTokens &t) { return newKeyOfType(TokenType::TT_70000002, t); }, u"2468"_s,
                {}, u"Portal key"_s);
        else
            ui.onTransactionScreen = confirmWith(preselected, u"demo1234"_s);
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(service, transaction));

        QVERIFY(result.completed);
        QVERIFY(result.deletePending);
        QCOMPARE(ui.resultScreens.size(), resultFields < 0 ? 0 : 1);
        if (resultFields >= 0)
            QCOMPARE(ui.resultScreens[0].size(), resultFields);
        QCOMPARE(SimEngine::journalCalls().count(u"processRequest"_s), 1);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        const QList<Activity> recorded = activities();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].exitCode, 0);
        const QList<Token> stored = awaitTask(KyvDatabase::instance().getAllTokens());
        QCOMPARE(stored.size(), registration ? 1 : 0);
        if (registration) {
            QCOMPARE(stored[0].tokenName, u"Portal key"_s);
            const Service portal = ui.lastTransactionScreen->service;
            const std::optional<User> account =
                awaitTask(KyvDatabase::instance().getOldestUserForTokenAndService(stored[0], portal));
            QVERIFY(account);
            // The account that the request names (read-only here).
            QCOMPARE(account->accountId, std::optional<QString>(u"demo"_s));
            QCOMPARE(recorded[0].accountId, std::optional<QString>(u"demo"_s));
        }
    }

    // The two rows stand on either side of the limit: 2083 is the longest link accepted, and one
    // character more is refused.
    void uriLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2083 characters") << 2083 << true;
        QTest::newRow("2084 characters") << 2084 << false;
    }

    void uriLength()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        const QString link = paddedLink(SimEngine::requestLink(u"nordbank"_s, u"login"_s), length);
        // Guards the helper: the rows prove nothing about the limit unless the link has exactly
        // this length.
        QCOMPARE(link.size(), length);
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        if (accepted) {
            QVERIFY(!run(handler, link).completed); // reached the transaction screen, then cancelled
            QVERIFY(ui.lastTransactionScreen.has_value());
            return;
        }
        QCOMPARE(failureCode<KyvApplicationException>(handler, link),
                 MaxUriLengthExceededException::errorCode);
        // Nothing went to the network or opened the engine; the activity holds the code.
        QCOMPARE(SimEngine::journalCalls(), QStringList{u"getLog"_s});
        QCOMPARE(activities().size(), 1);
        QCOMPARE(activities()[0].exitCode, 700007);
    }

    void linkWithoutParameter_data()
    {
        QTest::addColumn<bool>("connectivityCheck");
        QTest::newRow("check on") << true;
        QTest::newRow("check off") << false;
    }

    // Without "p" the connectivity check refuses the link at once; with the check off the link reaches
    // the engine.
    void linkWithoutParameter()
    {
        QFETCH(bool, connectivityCheck);
        awaitTask(AppSettings::saveConnectivityCheck(connectivityCheck));
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        // Just the kind of failure counts here. With the check off the engine may fail for reasons
        // of its own, so other exceptions are swallowed and leave this false.
        bool invalidLink = false;
        try {
            run(handler, u"s-kyv://request?x=1"_s);
        } catch (const InvalidQrCodeException &) {
            invalidLink = true;
        } catch (const std::exception &) {
        }
        QCOMPARE(invalidLink, connectivityCheck);
        const QStringList calls = SimEngine::journalCalls();
        // Either way of opening counts, since which one is used depends on whether a configuration
        // is stored.
        const bool engineOpened =
            calls.contains(u"getUnprovisionedApi"_s) || calls.contains(u"getProvisionedApi"_s);
        QCOMPARE(engineOpened, !connectivityCheck);
    }

    // Only an "s-kyv" link, in any letter case, is a request; the command line is read as leniently as a
    // browser writes it. Anything else ends in the invalid-link failure (700005) with its activity and
    // without a lookup or an engine call.
    void linksThatAreNotRequests_data()
    {
        // "LINK" stands for a valid request link without its scheme, "QUERY" for its query.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("request");
        QTest::newRow("s-kyv") << u"s-kyv:LINK"_s << true;
        QTest::newRow("scheme in capitals") << u"S-KYV:LINK"_s << true;
        QTest::newRow("bad percent escape") << u"s-kyv:LINK&x=%zz"_s << true;
        QTest::newRow("blank inside") << u"s-kyv:LINK&x=a b"_s << true;
        QTest::newRow("line ends around") << u"\n s-kyv:LINK\r\n"_s << true;
        QTest::newRow("https") << u"https:LINK"_s << false;
        QTest::newRow("file") << u"file:///etc/passwdQUERY"_s << false;
        QTest::newRow("no scheme") << u"requestQUERY"_s << false;
        QTest::newRow("unreadable host") << u"s-kyv://[::1?p=1"_s << false;
        QTest::newRow("port out of range") << u"s-kyv://localhost:99999/request?p=1"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("NUL inside the parameter") << u"s-kyv:LINK%00tail"_s << false;
        QTest::newRow("NUL in another part") << u"s-kyv:LINK&x=a%00b"_s << false;
        QTest::newRow("NUL in the path") << u"s-kyv://localhost/req%00uest?p=1"_s << false;
    }

    void linksThatAreNotRequests()
    {
        QFETCH(QString, text);
        QFETCH(bool, request);
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        QVERIFY(link.startsWith(u"s-kyv:"_s));
        text.replace(u"LINK"_s, link.mid(6)).replace(u"QUERY"_s, link.mid(link.indexOf(u'?')));
        // The text goes through RequestLink::parse, and the resulting URL is given to the handler
        // directly and not through run, so that the lenient reading is what gets tested.
        const QUrl uri = RequestLink::parse(text);
        QCOMPARE(RequestLink::isRequestLink(uri), request);
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        if (request) {
            QVERIFY(!awaitTask(handler.handleRequest(uri)).completed); // cancelled at the transaction screen
            QVERIFY(ui.lastTransactionScreen.has_value());
            return;
        }
        int code = 0;
        try {
            awaitTask(handler.handleRequest(uri));
        } catch (const InvalidQrCodeException &e) {
            code = e.code();
        }
        QCOMPARE(code, InvalidQrCodeException::errorCode);
        QCOMPARE(SimEngine::journalCalls(), QStringList{u"getLog"_s});
        // A failed lookup would have opened this dialog; the link has to be refused before that
        // stage.
        QCOMPARE(ui.noConnectionDialogs, 0);
        QCOMPARE(activities().size(), 1);
        QCOMPARE(activities()[0].exitCode, InvalidQrCodeException::errorCode);
    }

    // A parameter "p" that cannot be read fails with the engine's own code for it, whether the
    // connectivity check reads it first or the engine does, and the activity holds that code. (One with a
    // NUL is no request link at all: linksThatAreNotRequests.)
    void unreadableRequestParameter_data()
    {
        QTest::addColumn<QByteArray>("p"); // as it stands in the link
        QTest::addColumn<int>("checkCode");
        auto base64 = [](const QByteArray &bytes) {
            return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        QTest::newRow("empty") << QByteArray() << 610001;
        QTest::newRow("blanks") << QByteArray("%20%20") << 610001;
        QTest::newRow("not Base64") << QByteArray("!!!") << 610002;
        QTest::newRow("not JSON") << base64("s=nordbank") << 610002;
        QTest::newRow("array") << base64("[1,2]") << 610002;
        QTest::newRow("null") << base64("null") << 610002;
        QTest::newRow("huge number") << base64("1e400") << 610002;
        const QByteArray notUtf8 = QByteArray("{'s':'nordbank','r':{'b':'https://") + char(0xff) + "'}}";
        QTest::newRow("not UTF-8") << base64(QByteArray(notUtf8).replace('\'', '"')) << 610002;
        const auto withServer = [&base64](const Json &r) {
            return base64(QByteArray::fromStdString(Json{{"s", "nordbank"}, {"r", r}}.dump()));
        };
        QTest::newRow("r not an object") << withServer("localhost") << 610002;
        QTest::newRow("r.b not text") << withServer(Json{{"b", 7}}) << 610002;
        QTest::newRow("port out of range") << withServer(Json{{"b", "https://localhost:99999"}}) << 610002;
    }

    void unreadableRequestParameter()
    {
        QFETCH(QByteArray, p);
        QFETCH(int, checkCode);
        const QUrl uri(u"s-kyv://request?p="_s + QString::fromLatin1(p));
        // The row runs twice within one test function, so what init does has to be repeated here.
        // Without a new database the second pass would find the activity of the first and count
        // two.
        for (const bool check : {true, false}) {
            SimEngine::reset();
            KyvDatabaseFixture::openNewDatabase();
            awaitTask(AppSettings::saveConnectivityCheck(check));
            ScriptedRequestUi ui;
            RequestHandler handler(ui);
            // An empty value means that no exception came, which is different from any code.
            std::optional<int> code;
            try {
                // The code may come from the connectivity check or from the engine, and the two
                // exception types have no common handler here, so both are caught.
                awaitTask(handler.handleRequest(uri));
            } catch (const KyvSdkException &e) {
                code = e.code();
            } catch (const KyvApplicationException &e) {
                code = e.code();
            }
            // The table's code is required just with the check on. With it off the engine decides;
            // whatever code it raises must be the one in the activity.
            if (check)
                QCOMPARE(code, std::optional<int>(checkCode));
            if (!code) // the engine took the parameter and the user cancelled the request
                continue;
            QCOMPARE(activities().size(), 1);
            QCOMPARE(activities()[0].exitCode, *code);
        }
    }

    // The user gives up after two retries: no engine call, no activity, the pending transaction stays.
    void noConnection()
    {
        ScriptedRequestUi ui;
        ui.retryAnswers = {true, true};
        RequestHandler handler(ui);
        const RequestResult result =
            run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s, u"login.nordbank.invalid"_s));
        QCOMPARE(ui.noConnectionDialogs, 3);
        QCOMPARE(ui.retryWaits, 2); // the waiting animation during each retry
        QVERIFY(!result.completed);
        QVERIFY(!result.deletePending);
        QVERIFY(SimEngine::journalCalls().isEmpty());
        QVERIFY(activities().isEmpty());
    }

    // A retry that finds the server goes on with the request: the engine opens it (and, for this host,
    // answers that it cannot reach the server).
    void retryThatFindsTheServerGoesOn()
    {
        ScriptedRequestUi ui;
        ui.retryAnswers = {true, true};
        ui.retryLookupAnswers = {false, true};
        RequestHandler handler(ui);
        LogCapture log;
        QCOMPARE(failureCode<KyvSdkException>(
                     handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s, u"login.nordbank.invalid"_s)),
                 630000);
        QCOMPARE(ui.noConnectionDialogs, 2);
        QCOMPARE(ui.retryWaits, 2);
        QVERIFY(SimEngine::journalCalls().contains(u"initRequest"_s));
        QCOMPARE(log.records(u"DEBUG"_s).filter(u"Connectivity check retry: login.nordbank.invalid"_s).size(),
                 2);
        QVERIFY(log.records(u"DEBUG"_s).contains(u"[ConnectivityChecker] Lookup successful"_s));
    }

    void serviceWithoutNameIsNamedAfterItsHost()
    {
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        // The third argument puts "localhost" into the link as the server, and that host is what
        // the screen must show as the name. The result is not needed: the screen closes undecided.
        run(handler, SimEngine::requestLink(u"tarvossa-portal"_s, u"login"_s, u"localhost"_s));
        QCOMPARE(ui.lastTransactionScreen->service.serviceId, u"tarvossa-portal"_s);
        QCOMPARE(ui.lastTransactionScreen->service.serviceName, u"localhost"_s);
    }

    void updateCheck_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("wantsUpdate");
        QTest::addColumn<int>("updateDialogs");
        QTest::addColumn<bool>("reachesTransactionScreen");
        // The scripted answer would be to update, so reaching the transaction screen shows that
        // the question was never put.
        QTest::newRow("Linux never asks") << P::Linux << true << 0 << true;
        QTest::newRow("Windows, later") << P::Windows << false << 1 << true;
        QTest::newRow("Windows, update now") << P::Windows << true << 1 << false;
    }

    // The portal configures Windows 2.0.0; this client is 1.0.0.
    void updateCheck()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, wantsUpdate);
        QFETCH(int, updateDialogs);
        QFETCH(bool, reachesTransactionScreen);
        KyvClient::simulatePlatformForTesting(platform);
        ScriptedRequestUi ui;
        ui.updateAnswer = wantsUpdate;
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(u"tarvossa-portal"_s, u"login"_s));
        // False in every row, either because the user went to update or because the screen closed
        // undecided. The two cases are told apart by whether the transaction screen was shown.
        QVERIFY(!result.completed);
        QCOMPARE(ui.updateDialogs, updateDialogs);
        QCOMPARE(ui.lastTransactionScreen.has_value(), reachesTransactionScreen);
    }

    void latestVersionRule_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("latest");
        // One text holds the versions of several platforms, separated by semicolons. Android and
        // Windows differ in the last digit, so 4.2.0 is current on Windows but outdated on
        // Android.
        const QString all = u"windows=4.2.0;android=4.2.1;ios=4.2.1"_s;
        QTest::newRow("Windows older") << P::Windows << all << u"4.1.9"_s << false;
        QTest::newRow("Windows same") << P::Windows << all << u"4.2.0"_s << true;
        QTest::newRow("Android older") << P::Android << all << u"4.2.0"_s << false;
        // Versions are compared part by part and may differ in length: "4.3" is newer than "4.2.1"
        // because 3 is greater than 2 in the second place.
        QTest::newRow("iOS newer") << P::IOS << all << u"4.3"_s << true;
        QTest::newRow("Linux never") << P::Linux << all << u"0.1.0"_s << true;
        // The blank becomes part of the platform's name, so " android" does not match and the
        // entry counts as absent, although 9.0.0 is far above the installed version.
        QTest::newRow("blank after semicolon")
            << P::Android << u"windows=9.0.0; android=9.0.0"_s << u"1.0.0"_s << true;
        QTest::newRow("no entry for platform") << P::Windows << u"android=9.0.0"_s << u"1.0.0"_s << true;
        QTest::newRow("unparsable") << P::Windows << u"windows=latest"_s << u"1.0.0"_s << true;
        // What follows the second equals sign is ignored: the entry is read as 4.2.0, and 4.1.0 is
        // older.
        QTest::newRow("second equals sign") << P::Windows << u"windows=4.2.0=x"_s << u"4.1.0"_s << false;
    }

    void latestVersionRule()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QString, configured);
        QFETCH(QString, installed);
        QFETCH(bool, latest);
        KyvClient::simulatePlatformForTesting(platform);
        Json config;
        config["currentClientVersion"] = configured.toStdString();
        QCOMPARE(RequestHandler::_checkIfLatestAppVersion(installed, config), latest);
        // A configuration without the version entry counts as up to date on every platform. The
        // rule behind the table is that the user is asked to update just when a newer version has
        // been positively read.
        QVERIFY(RequestHandler::_checkIfLatestAppVersion(installed, Json::object()));
    }

    // A version check that fails on the way is logged with the stack trace after the line.
    void versionCheckFailureIsLoggedWithTheStackTrace()
    {
        KyvClient::simulatePlatformForTesting(P::Windows);
        Json config;
        config["currentClientVersion"] = "windows=latest";
        const LogCapture log;
        // The unreadable version still gives true: the failure is handled inside the check and
        // does not stop the request.
        QVERIFY(RequestHandler::_checkIfLatestAppVersion(u"1.0.0"_s, config));
        QVERIFY(
            log.hasStackTraceAfter(u"[WARNING] [RequestHandler] Could not check for newer app version: "_s));
    }

    void pushIdInInitRequest_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("tokenFails");
        QTest::addColumn<std::optional<QString>>("sent"); // clientInformation.pushId of initRequest
        const std::optional<QString> token(u"fcm:device-7"_s);
        QTest::newRow("Android") << P::Android << token << false << token;
        QTest::newRow("iOS") << P::IOS << token << false << token;
        QTest::newRow("phone without identifier")
            << P::Android << std::optional<QString>() << false << std::optional<QString>();
        QTest::newRow("identifier fails") << P::IOS << token << true << std::optional<QString>();
        QTest::newRow("desktop") << P::Linux << token << false << std::optional<QString>();
    }

    // A phone hands the engine its push identifier with every request; a failure to get it is logged and
    // the request goes on without it. A desktop does not ask.
    void pushIdInInitRequest()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, tokenFails);
        QFETCH(std::optional<QString>, sent);
        KyvClient::simulatePlatformForTesting(platform);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        UtilsChannel::instance().setHost(host);
        FakePushMessaging messaging;
        messaging.token = token;
        if (tokenFails)
            messaging.tokenFailure = u"SERVICE_NOT_AVAILABLE"_s;
        LogCapture log;
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s));

        QCOMPARE(messaging.tokenRequests, KyvClient::isMobileClient() ? 1 : 0);
        Json init;
        for (const Json &entry : SimEngine::journal())
            if (entry["call"] == "initRequest")
                init = entry;
        QVERIFY(init.is_object());
        const Json &information = init["args"]["clientInformation"];
        if (sent)
            QCOMPARE(QString::fromStdString(information.value("pushId", std::string())), *sent);
        else
            QVERIFY(!information.contains("pushId"));
        QCOMPARE(log.records(u"ERROR"_s).filter(u"Could not get push id: SERVICE_NOT_AVAILABLE"_s).size(),
                 tokenFails ? 1 : 0);
    }

    // A push service that never answers holds a phone's request up only for the answer time limit; the
    // request goes on without the identifier.
    void pushIdWithoutAnswer()
    {
        KyvClient::simulatePlatformForTesting(P::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        UtilsChannel::instance().setHost(host);
        FakePushMessaging messaging;
        messaging.neverAnswers = true;
        PushNotificationsManager::instance().setAnswerTimeLimit(std::chrono::milliseconds(50));
        LogCapture log;
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        run(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        PushNotificationsManager::instance().setAnswerTimeLimit(
            PushNotificationsManager::defaultAnswerTimeLimit);

        bool initRequestSent = false;
        for (const Json &entry : SimEngine::journal())
            if (entry["call"] == "initRequest") {
                initRequestSent = true;
                QVERIFY(!entry["args"]["clientInformation"].contains("pushId"));
            }
        QVERIFY(initRequestSent);
        QCOMPARE(log.records(u"ERROR"_s).filter(u"Could not get push id: no answer within 50 ms"_s).size(),
                 1);
    }

    void lockWarningOnPhones_data()
    {
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<int>("warnings");
        QTest::newRow("registration") << u"register"_s << 1;
        QTest::newRow("authentication") << u"login"_s << 0;
    }

    // Nordbank enforces the screen lock: the warning offers Cancel, and Cancel ends the request.
    void lockWarningOnPhones()
    {
        QFETCH(QString, transaction);
        QFETCH(int, warnings);
        KyvClient::simulatePlatformForTesting(P::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        // The device reports no screen lock, which is the condition for a warning; the
        // authentication row shows that this alone does not bring one up.
        host->deviceSecure = false;
        UtilsChannel::instance().setHost(host);
        ScriptedRequestUi ui;
        // The user returns from the warning without having set up a lock and chooses Cancel.
        ui.lockWarningAnswer = {.isDeviceSecure = false, .cancel = true};
        RequestHandler handler(ui);
        const RequestResult result = run(handler, SimEngine::requestLink(u"nordbank"_s, transaction));
        QVERIFY(!result.completed);
        QCOMPARE(ui.lockWarnings, warnings);
        // The warning comes before the transaction screen, so after a cancelled warning the screen
        // is never shown. Authentication gives no warning and gets there.
        QCOMPARE(ui.lastTransactionScreen.has_value(), warnings == 0);
        if (warnings) {
            QVERIFY(ui.lastLockWarningHadCancel);
            QCOMPARE(ui.lastLockWarningNote,
                     std::optional<QString>(u"A screen lock is mandatory for the service Nordbank Online. "
                                            u"Please set one up now to continue."_s));
        }
    }

    void deviceIntegrity_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<DeviceIntegrity::Status>("status");
        QTest::addColumn<int>("checks");
        QTest::addColumn<bool>("refused");
        using S = DeviceIntegrity::Status;
        QTest::newRow("rooted Android") << P::Android << S::Compromised << 1 << true;
        QTest::newRow("jailbroken iPhone") << P::IOS << S::Compromised << 1 << true;
        QTest::newRow("intact Android") << P::Android << S::Intact << 1 << false;
        QTest::newRow("iPhone that cannot tell") << P::IOS << S::Unknown << 1 << false;
        QTest::newRow("Linux is not asked") << P::Linux << S::Compromised << 0 << false;
        QTest::newRow("Windows is not asked") << P::Windows << S::Compromised << 0 << false;
    }

    // A rooted or jailbroken phone refuses the request before the transaction screen, with code 700008
    // recorded as the activity and the engine closed by the request screen afterwards; desktops never ask.
    void deviceIntegrity()
    {
        QFETCH(P, platform);
        QFETCH(DeviceIntegrity::Status, status);
        QFETCH(int, checks);
        QFETCH(bool, refused);
        KyvClient::simulatePlatformForTesting(platform);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        UtilsChannel::instance().setHost(host);
        FakeDeviceIntegrity integrity;
        integrity.status = status;
        DeviceIntegrity::install(&integrity);
        ScriptedRequestUi ui;
        ui.onTransactionScreen = confirmWith(preselected, u"demo1234"_s);
        RequestHandler handler(ui);
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        if (refused) {
            const LogCapture log;
            try {
                run(handler, link);
                QFAIL("the request was not refused");
            } catch (const RootedDeviceException &e) {
                QCOMPARE(e.code(), 700008);
                QCOMPARE(e.errorName(), u"ROOTED_DEVICE"_s);
                QCOMPARE(ErrorTexts::getErrorTitle(e), u"Unfortunately there is a problem"_s);
                QCOMPARE(ErrorTexts::getErrorMessage(e),
                         u"Please try first to restart the process completely for the service Nordbank "
                         u"Online. If the problem occurs again, please contact the service's support with "
                         u"the following error code: 700008"_s);
            }
            QVERIFY(log.text().contains(u"[ERROR] [RequestHandler] The device is rooted or jailbroken"_s));
            QVERIFY(!ui.lastTransactionScreen);
            QCOMPARE(activities().size(), 1);
            QCOMPARE(activities()[0].exitCode, 700008);
            QVERIFY(!SimEngine::journalCalls().contains(u"processRequest"_s));
        } else {
            QVERIFY(run(handler, link).completed);
        }
        QCOMPARE(integrity.checks, checks);
    }

    void minimumSystemVersion_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<QString>("minAndroid"); // empty: not configured
        QTest::addColumn<QString>("minIOS");     // empty: not configured
        QTest::addColumn<int>("sdkLevel");
        QTest::addColumn<QString>("systemVersion");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("comparisonLogged");
        QTest::newRow("Android below")
            << P::Android << u"26"_s << QString() << 25 << u"7.1"_s << true << false;
        QTest::newRow("Android at") << P::Android << u"26"_s << QString() << 26 << u"8.0"_s << false << false;
        QTest::newRow("Android without minimum")
            << P::Android << QString() << u"99.0"_s << 1 << u"1.0"_s << false << false;
        QTest::newRow("iOS below") << P::IOS << QString() << u"15.1"_s << 1 << u"15.0.2"_s << true << false;
        QTest::newRow("iOS at") << P::IOS << u"26"_s << u"15.1"_s << 1 << u"15.1"_s << false << false;
        QTest::newRow("iOS newer major")
            << P::IOS << QString() << u"15.1"_s << 1 << u"16.0"_s << false << false;
        QTest::newRow("iOS version unparsable")
            << P::IOS << QString() << u"15.1"_s << 1 << u"18.0-beta"_s << true << true;
        QTest::newRow("iOS one-part version")
            << P::IOS << QString() << u"15.1"_s << 1 << u"18"_s << true << true;
        QTest::newRow("iOS minimum unparsable")
            << P::IOS << QString() << u"fifteen"_s << 1 << u"17.4.1"_s << true << true;
        QTest::newRow("iOS without minimum")
            << P::IOS << u"99"_s << QString() << 1 << u"not a version"_s << false << false;
        QTest::newRow("Linux never checks")
            << P::Linux << u"99"_s << u"99.0"_s << 1 << u"1.0"_s << false << false;
    }

    // The service's minimum system of the phone's platform refuses an older device before the transaction
    // screen, with 700006 (naming the service) recorded as the activity; on iOS a version that cannot be
    // compared refuses too, after the logged reason.
    void minimumSystemVersion()
    {
        QFETCH(P, platform);
        QFETCH(QString, minAndroid);
        QFETCH(QString, minIOS);
        QFETCH(int, sdkLevel);
        QFETCH(QString, systemVersion);
        QFETCH(bool, refused);
        QFETCH(bool, comparisonLogged);
        Json customization = Json::object();
        if (!minAndroid.isEmpty())
            customization["minAndroidVersion"] = minAndroid.toStdString();
        if (!minIOS.isEmpty())
            customization["minIOSVersion"] = minIOS.toStdString();
        SimEngine::useScenario(Json{{"services", Json::array({Json{{"id", "strict-bank"},
                                                                   {"extends", "nordbank"},
                                                                   {"name", "Strict Bank"},
                                                                   {"customization", customization}}})}});
        KyvClient::simulatePlatformForTesting(platform);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        host->sdkLevel = sdkLevel;
        host->osVersion = systemVersion;
        UtilsChannel::instance().setHost(host);
        FakeDeviceIntegrity integrity;
        integrity.status = DeviceIntegrity::Status::Intact;
        DeviceIntegrity::install(&integrity);
        ScriptedRequestUi ui;
        RequestHandler handler(ui);
        const LogCapture log;
        const QString link = SimEngine::requestLink(u"strict-bank"_s, u"login"_s);
        if (refused) {
            try {
                run(handler, link);
                QFAIL("the request was not refused");
            } catch (const UnsupportedOSVersionException &e) {
                QCOMPARE(e.code(), 700006);
                QCOMPARE(e.errorName(), u"UNSUPPORTED_OS_VERSION"_s);
                QCOMPARE(
                    ErrorTexts::getErrorMessage(e),
                    u"The service Strict Bank has restricted the usage of this app on older devices. Try "
                    u"a software update or use a newer device. If the problem occurs again, please "
                    u"contact the service's support with the following error code: 700006"_s);
            }
            QVERIFY(!ui.lastTransactionScreen);
            QCOMPARE(activities().size(), 1);
            QCOMPARE(activities()[0].exitCode, 700006);
        } else {
            run(handler, link);
            QVERIFY(ui.lastTransactionScreen);
            QVERIFY(activities().isEmpty());
        }
        const QString comparison = u"Could not compare minIOSVersion with actual OS version: "_s;
        QCOMPARE(log.text().contains(comparison), comparisonLogged);
        if (comparisonLogged)
            QVERIFY(log.hasStackTraceAfter(comparison));
    }

    void engineFailures_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("code");
        QTest::newRow("initRequest error")
            << QByteArray(R"({"at": "initRequest", "code": 630000})") << 630000;
        // The rule names no code, so the engine's answer lacks the error object and the failure is
        // reported as 699999.
        QTest::newRow("no error object") << QByteArray(R"({"at": "initRequest"})") << 699999;
        // This failure comes after the user has confirmed, while the other rows fail before a
        // screen is shown; an activity is expected at both stages.
        QTest::newRow("processRequest blocked")
            << QByteArray(R"({"at": "processRequest", "code": 640012})") << 640012;
    }

    // Engine failures are recorded with their codes and passed on.
    void engineFailures()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, code);
        // The rule from the table is wrapped as the one element of the "errors" list. Json::array
        // makes it an array explicitly, since braces alone could be taken for something else.
        SimEngine::useScenario(Json{{"errors", Json::array({Json::parse(rule.toStdString())})}});
        ScriptedRequestUi ui;
        // Needed for the processRequest row; without a confirmation the request would be cancelled
        // and that rule never reached.
        ui.onTransactionScreen = confirmWith(preselected, u"demo1234"_s);
        RequestHandler handler(ui);
        QCOMPARE(failureCode<KyvSdkException>(handler, SimEngine::requestLink(u"nordbank"_s, u"login"_s)),
                 code);
        QCOMPARE(activities().size(), 1);
        QCOMPARE(activities()[0].exitCode, code);
    }

    void activityThatCannotBeRecorded_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("databaseOpen");
        QTest::addColumn<int>("code");
        // The code is the request's own outcome, with 0 for success. It must not be replaced by
        // the database's failure.
        QTest::newRow("success, write refused") << u"success"_s << true << 0;
        QTest::newRow("engine failure, write refused") << u"engine"_s << true << 630000;
        QTest::newRow("link too long, write refused") << u"link"_s << true << 700007;
        QTest::newRow("engine failure, no database") << u"engine"_s << false << 630000;
    }

    // When the activity cannot be written, the request still ends with its own outcome; the failed record
    // is logged.
    void activityThatCannotBeRecorded()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, databaseOpen);
        QFETCH(int, code);
        QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        if (outcome == u"engine")
            SimEngine::useScenario(Json::parse(R"({"errors": [{"at": "initRequest", "code": 630000}]})"));
        else if (outcome == u"link")
            link = paddedLink(link, 2084);
        if (databaseOpen) {
            // A second connection adds a trigger to the same database file. It is stored in the
            // file, so the handler's own connection meets it too: inserting an activity is
            // aborted, while other tables can still be written.
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            file->execute(u"CREATE TRIGGER refuse BEFORE INSERT ON activities "
                          "BEGIN SELECT RAISE(ABORT, 'writing refused'); END"_s);
        } else {
            // Here the database is closed altogether, so recording fails for want of a connection
            // and not through a refused insert.
            KyvDatabase::instance().closeDatabaseForTesting();
        }
        ScriptedRequestUi ui;
        ui.onTransactionScreen = confirmWith(preselected, u"demo1234"_s);
        RequestHandler handler(ui);
        const LogCapture log;
        // The two variables tell the possible endings apart: a success has raised 0 and completed
        // true, a failure its code and completed false. A cancelled request would leave 0 and
        // false, and so fail the comparison for code 0.
        int raised = 0;
        bool completed = false;
        try {
            completed = run(handler, link).completed;
        } catch (const KyvSdkException &e) {
            raised = e.code();
        } catch (const KyvApplicationException &e) {
            raised = e.code();
        }
        QCOMPARE(raised, code);
        QCOMPARE(completed, code == 0);
        // One record is required, no more: the failed write is reported once and not tried again
        // with a second message.
        QCOMPARE(log.records(u"ERROR"_s).filter(u"[RequestHandler] Could not record the activity: "_s).size(),
                 1);
        // Even when recording fails, a successful request must go on to close the engine.
        if (code == 0)
            QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
    }
};

KYV_TEST_GUILESS_MAIN(TestRequestHandler)
#include "test_request_handler.moc"
