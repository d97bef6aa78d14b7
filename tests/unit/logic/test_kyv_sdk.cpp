#include "logic/engine_unavailable_error.h"
#include "logic/handlers/call_operation_handler.h"
#include "logic/handlers/cancel_request_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_encoded_config_handler.h"
#include "logic/handlers/get_log_handler.h"
#include "logic/handlers/get_oss_licenses_handler.h"
#include "logic/handlers/get_token_data_fields_handler.h"
#include "logic/handlers/get_token_list_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/handlers/init_request_handler.h"
#include "logic/handlers/process_request_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/sdk/json_reader.h"
#include "platform/credential_store.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_engine_transport.h"
#include "support/fake_system_proxy_query.h"
#include "support/fake_utils_host.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QMap>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using HandlerCall = std::function<void()>;
Q_DECLARE_METATYPE(HandlerCall)
Q_DECLARE_METATYPE(KyvClient::Platform)
// The system proxy a platform's query names: "host" and "port", or nothing.
using NamedProxy = std::optional<QMap<QString, QString>>;
Q_DECLARE_METATYPE(NamedProxy)

namespace {

const QUrl requestLink(u"s-kyv://request?p=eyJzIjoibm9yZGJhbmsifQ"_s);

// Stores the proxy password as an earlier version did, under the preferences key: readable with or without
// a keyring (with one, the first load moves it there). The keyring is shared by the tests of a session, so
// it starts empty here.
void storeLegacyProxyPassword(const QString &password)
{
    awaitTask(CredentialStore::remove(QString::fromLatin1(ProxySettings::keyProxyPassword)));
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    settings.setValue(QString::fromLatin1(ProxySettings::keyProxyPassword), password);
    SettingsHelper::commit(settings);
}

// "none", "<code> <service name or ->" for a KyvSdkException, "client <code>" for the client family,
// "other" for anything else.
QString failureOf(const std::function<void()> &call)
{
    // The general std::exception clause stays last: placed earlier, it would also take the more
    // specific exceptions derived from it. Something thrown from outside that hierarchy leaves the
    // function.
    try {
        call();
        return u"none"_s;
    } catch (const KyvSdkException &e) {
        return QString::number(e.code()) + u" "_s + e.serviceName().value_or(u"-"_s);
    } catch (const KyvApplicationException &e) {
        return u"client "_s + QString::number(e.code());
    } catch (const std::exception &) {
        return u"other"_s;
    }
}

} // namespace

class TestKyvSdk : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeEngineTransport> _engine;

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // Set before any test runs, because clientInformation removes the stored proxy password,
        // and that must not be the entry of a client installed on the same machine.
        CredentialStore::setServiceNameForTesting(u"Orvalis test engine bridge"_s);
    }

    void init()
    {
        _engine = std::make_shared<FakeEngineTransport>();
        KyvSdk::instance().setTransport(_engine);
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        UtilsChannel::instance().setHost(nullptr);
        QSettings &settings = SettingsHelper::loadSharedPreferences();
        settings.clear();
        SettingsHelper::commit(settings);
    }

    void cleanupTestCase()
    {
        // The singleton outlives this object, so its share of the fake engine is given up here and
        // the simulated platform is switched off.
        KyvSdk::instance().setTransport(nullptr);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // The client information sent with initRequest, from the stored proxy settings and the push id.
    void clientInformation_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<QString>("pushId");   // null: none
        QTest::addColumn<bool>("onPhone");     // Android
        QTest::addColumn<QString>("expected"); // without "clientName", which comes first

        QTest::newRow("no proxy") << u"NONE"_s << false << QString() << false
                                  << uR"("proxy":"","noproxy":"")"_s;
        // Address, port, user name and password are stored with outer spaces, and all of them
        // arrive trimmed. Inner spaces, "@" and ":" are kept as they are, without any escaping.
        QTest::newRow("manual, authentication on")
            << u"MANUAL"_s << true << QString() << false
            << uR"("proxy":"proxy user:p@ss w:rd@proxy.example:3128","noproxy":"localhost,.intra")"_s;
        // The user name and password are stored in this row too; the authentication switch alone
        // keeps them out of the address.
        QTest::newRow("manual, authentication off")
            << u"MANUAL"_s << false << QString() << false
            << uR"("proxy":"proxy.example:3128","noproxy":"localhost,.intra")"_s;
        // SYSTEM does not fall back to the manual address, although one is stored: the result is
        // the same as for NONE.
        QTest::newRow("system, nothing found")
            << u"SYSTEM"_s << false << QString() << false << uR"("proxy":"","noproxy":"")"_s;
        // "pushType" appears together with "pushId", ahead of the proxy keys. Without an id, as in
        // the next row, both are left out, even on a phone.
        QTest::newRow("push id on a phone")
            << u"NONE"_s << false << u"push-42"_s << true
            << uR"("pushId":"push-42","pushType":"ANDROID","proxy":"","noproxy":"")"_s;
        QTest::newRow("no push id on a phone")
            << u"NONE"_s << false << QString() << true << uR"("proxy":"","noproxy":"")"_s;
    }

    void clientInformation()
    {
        QFETCH(QString, mode);
        QFETCH(bool, authentication);
        QFETCH(QString, pushId);
        QFETCH(bool, onPhone);
        QFETCH(QString, expected);

        awaitTask(ProxySettings::saveProxyMode(proxyModeFromString(mode)));
        awaitTask(ProxySettings::saveProxyAddress(u"  proxy.example "_s));
        awaitTask(ProxySettings::saveProxyPort(u" 3128"_s));
        awaitTask(ProxySettings::saveNoproxy(u"localhost,.intra"_s));
        awaitTask(ProxySettings::saveEnableProxyAuthentication(authentication));
        awaitTask(ProxySettings::saveProxyUsername(u" proxy user "_s));
        storeLegacyProxyPassword(u" p@ss w:rd "_s);
        auto host = std::make_shared<FakeUtilsHost>();
        if (onPhone) {
            KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
            UtilsChannel::instance().setHost(host);
        }

        const LogCapture log;
        const std::optional<QString> push = pushId.isNull() ? std::nullopt : std::optional<QString>(pushId);
        awaitTask(KyvSdk::instance().initRequest(requestLink, push));

        QCOMPARE(_engine->calls.size(), 1);
        const EngineCall call = _engine->calls.first();
        QCOMPARE(call.entryPoint, u"initRequest"_s);
        QCOMPARE(call.arguments.size(), 2);
        QCOMPARE(call.arguments[0].channelKey, u"param"_s);
        QCOMPARE(call.arguments[0].text, u"eyJzIjoibm9yZGJhbmsifQ"_s);
        QCOMPARE(call.arguments[1].channelKey, u"locale"_s);
        const QString clientName = onPhone ? host->clientName : QSysInfo::machineHostName();
        QCOMPARE(call.arguments[1].text,
                 JsonReader::dump(JsonReader::Json{{"clientName", clientName.toStdString()}}).chopped(1) +
                     u","_s + expected + u"}"_s);

        // The proxy's credentials stay out of the log.
        const QString text = log.text();
        QVERIFY(
            text.contains(u"[DEBUG] [KyvSdk] Proxy configuration for initRequest: {proxyMode: ProxyMode."_s));
        QVERIFY(!text.contains(u"p@ss"_s));
        QVERIFY(!text.contains(u"proxy user"_s));
    }

    // A phone in system mode takes the proxy its platform's query names, host and port trimmed; when the
    // query names none, or fails, the request runs without a proxy.
    void systemProxy_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<NamedProxy>("named");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("errors");
        const QStringList none{u"[KyvSdk] Unable to load system proxy, using none instead."_s};
        const QMap<QString, QString> found{{u"host"_s, u" sys.example "_s}, {u"port"_s, u"8080 "_s}};
        QTest::newRow("Android, found")
            << KyvClient::Platform::Android << NamedProxy(found) << false
            << uR"("proxy":"sys.example:8080","noproxy":null)"_s << QStringList{} << QStringList{};
        QTest::newRow("iOS, found") << KyvClient::Platform::IOS << NamedProxy(found) << false
                                    << uR"("proxy":"sys.example:8080","noproxy":null)"_s << QStringList{}
                                    << QStringList{};
        QTest::newRow("host only") << KyvClient::Platform::Android
                                   << NamedProxy(QMap<QString, QString>{{u"host"_s, u"sys.example"_s}})
                                   << false << uR"("proxy":"sys.example:","noproxy":null)"_s << QStringList{}
                                   << QStringList{};
        QTest::newRow("none") << KyvClient::Platform::Android << NamedProxy() << false
                              << uR"("proxy":"","noproxy":"")"_s << none << QStringList{};
        QTest::newRow("query fails")
            << KyvClient::Platform::Android << NamedProxy(found) << true << uR"("proxy":"","noproxy":"")"_s
            << none
            << QStringList{
                   u"[KyvSdk] Failed to read the system proxy: the platform refused the proxy query"_s};
    }

    void systemProxy()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(NamedProxy, named);
        QFETCH(bool, fails);
        QFETCH(QString, expected);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, errors);

        KyvClient::simulatePlatformForTesting(platform);
        awaitTask(ProxySettings::saveProxyMode(ProxyMode::SYSTEM));
        FakeSystemProxyQuery query;
        query.proxy = named;
        query.fails = fails;
        SystemProxyQuery::install(&query);
        const auto uninstall = qScopeGuard([] { SystemProxyQuery::install(nullptr); });
        const LogCapture log;
        const KyvSdk::Json information = awaitTask(KyvSdk::instance().buildClientInformation(std::nullopt));
        QVERIFY2(JsonReader::dump(information).endsWith(u","_s + expected + u"}"_s),
                 qPrintable(JsonReader::dump(information)));
        QCOMPARE(query.queries, 1);
        QCOMPARE(log.records(u"WARNING"_s), warnings);
        QCOMPARE(log.records(u"ERROR"_s), errors);
    }

    // The manual proxy as the engine gets it: each part trimmed, the credentials only with authentication,
    // the bypass list as stored, except that its line breaks (it is typed in a multi-line field) become
    // the list's commas.
    void manualProxy_data()
    {
        QTest::addColumn<QStringList>(
            "stored"); // address, port, user name, password, bypass list; null: absent
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("noproxy");

        const QStringList typed{u" proxy.corp "_s, u" 3128 "_s, u" anna "_s, u" s3cr:t@ "_s,
                                u" localhost, .intra "_s};
        QTest::newRow("authentication on")
            << typed << true << u"anna:s3cr:t@@proxy.corp:3128"_s << u" localhost, .intra "_s;
        QTest::newRow("authentication off")
            << typed << false << u"proxy.corp:3128"_s << u" localhost, .intra "_s;
        QTest::newRow("nothing stored") << QStringList{QString(), QString(), QString(), QString(), QString()}
                                        << false << u":"_s << QString(u""_s);
        QTest::newRow("empty texts, authentication on")
            << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s} << true << u":@:"_s << QString(u""_s);
        QTest::newRow("a port that is no number")
            << QStringList{u"proxy.corp"_s, u"eighty"_s, QString(), QString(), QString()} << false
            << u"proxy.corp:eighty"_s << QString(u""_s);
        const auto bypass = [](const QString &list) {
            return QStringList{u"proxy.corp"_s, u"3128"_s, QString(), QString(), list};
        };
        QTest::newRow("bypass list on lines") << bypass(u"localhost\n.intra\r\n10.0.0.1"_s) << false
                                              << u"proxy.corp:3128"_s << u"localhost, .intra, 10.0.0.1"_s;
        QTest::newRow("bypass list with commas and lines") << bypass(u"localhost,\n\n .intra ,\n"_s) << false
                                                           << u"proxy.corp:3128"_s << u"localhost, .intra"_s;
    }

    void manualProxy()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, authentication);
        QFETCH(QString, proxy);
        QFETCH(QString, noproxy);

        awaitTask(CredentialStore::remove(QString::fromLatin1(ProxySettings::keyProxyPassword)));
        awaitTask(ProxySettings::saveProxyMode(ProxyMode::MANUAL));
        awaitTask(ProxySettings::saveEnableProxyAuthentication(authentication));
        if (!stored[0].isNull())
            awaitTask(ProxySettings::saveProxyAddress(stored[0]));
        if (!stored[1].isNull())
            awaitTask(ProxySettings::saveProxyPort(stored[1]));
        if (!stored[2].isNull())
            awaitTask(ProxySettings::saveProxyUsername(stored[2]));
        if (!stored[3].isNull())
            storeLegacyProxyPassword(stored[3]);
        if (!stored[4].isNull())
            awaitTask(ProxySettings::saveNoproxy(stored[4]));

        const ProxyConfiguration configuration = awaitTask(KyvSdk::instance().loadProxySettings());
        QCOMPARE(configuration.proxyMode, ProxyMode::MANUAL);
        QCOMPARE(configuration.proxy, std::optional<QString>(proxy));
        QCOMPARE(configuration.noproxy, std::optional<QString>(noproxy));
        // The credentials stay stored as typed, whether they were used or not.
        const auto absentIfNull = [](const QString &text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(awaitTask(ProxySettings::loadProxyUsername()), absentIfNull(stored[2]));
        QCOMPARE(awaitTask(ProxySettings::loadProxyPassword()), absentIfNull(stored[3]));
    }

    // Desktops ask the Windows registry in system mode; it cannot be read here, so the request runs without
    // a proxy. A phone whose platform installed no proxy query does the same.
    void systemProxyOfThePlatform_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("Windows") << KyvClient::Platform::Windows
                                 << QStringList{
                                        u"[WindowsSystemProxy] Failed to read system proxy from registry: "
                                        u"the registry exists on Windows only"_s};
        QTest::newRow("Linux") << KyvClient::Platform::Linux
                               << QStringList{
                                      u"[WindowsSystemProxy] Failed to read system proxy from registry: "
                                      u"the registry exists on Windows only"_s};
        QTest::newRow("Android") << KyvClient::Platform::Android << QStringList{};
    }

    void systemProxyOfThePlatform()
    {
#ifdef Q_OS_WIN
        QSKIP("Reads the real registry on Windows");
#endif
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QStringList, errors);
        KyvClient::simulatePlatformForTesting(platform);
        awaitTask(ProxySettings::saveProxyMode(ProxyMode::SYSTEM));
        const LogCapture log;
        const ProxyConfiguration configuration = awaitTask(KyvSdk::instance().loadProxySettings());
        QCOMPARE(configuration.proxyMode, ProxyMode::NONE);
        QCOMPARE(log.records(u"ERROR"_s), errors);
        QCOMPARE(log.records(u"WARNING"_s),
                 QStringList{u"[KyvSdk] Unable to load system proxy, using none instead."_s});
    }

    void initRequestNeedsTransactionData()
    {
        // The engine reports success here but leaves out the transaction data. The handler has to
        // raise a failure of the client family, not an engine failure.
        _engine->answers[u"initRequest"_s] = uR"({"success": true, "senderId": "x"})"_s;
        QCOMPARE(failureOf([] { awaitTask(InitRequestHandler(requestLink, std::nullopt).handle()); }),
                 u"client 700014"_s);
    }

    void linkWithoutParameterNeverReachesTheEngine()
    {
        // The link has "q" where "p" is needed. The failure must come before the transport is
        // used, which the empty call list below confirms.
        QCOMPARE(
            failureOf([] { awaitTask(KyvSdk::instance().initRequest(QUrl(u"s-kyv://request?q=1"_s), {})); }),
            u"other"_s);
        QVERIFY(_engine->calls.isEmpty());
    }

    // Every handler turns "success" false into a KyvSdkException naming the service where it has one.
    void handlersRaiseEngineFailures_data()
    {
        QTest::addColumn<HandlerCall>("call");
        QTest::addColumn<QString>("failure");

        // The second argument is the name that turns up in the expected failures, not the first.
        const Service bank(u"nordbank"_s, u"Nordbank Online"_s);
        const KyvSdk::Json operation = {
            {"operation", "TO_PREPAREUSAGE"}, {"tokenId", "t"}, {"tokenType", 10000002}};
        // The rows just store their calls. QtTest runs this function before init() prepares the
        // engine for a row, so a call made here would not meet the answer set by the test.
        QTest::newRow("getApi") << HandlerCall([] { awaitTask(GetApiHandler().handle()); }) << u"650001 -"_s;
        QTest::newRow("initRequest") << HandlerCall([] {
            awaitTask(InitRequestHandler(requestLink, std::nullopt).handle());
        }) << u"650001 -"_s;
        // Captured by value, because the local bank is gone by the time the test runs the stored
        // call.
        QTest::newRow("processRequest") << HandlerCall([bank] {
            awaitTask(ProcessRequestHandler({}, {}, KyvSdk::Json::object(), bank).handle());
        }) << u"650001 Nordbank Online"_s;
        QTest::newRow("cancelRequest")
            << HandlerCall([bank] { awaitTask(CancelRequestHandler(bank).handle()); })
            << u"650001 Nordbank Online"_s;
        // The handler also takes a service; failureWithoutErrorObject covers that form.
        QTest::newRow("closeApi without service")
            << HandlerCall([] { awaitTask(CloseApiHandler().handle()); }) << u"650001 -"_s;
        QTest::newRow("callOperation")
            << HandlerCall([operation] { awaitTask(CallOperationHandler(operation).handle()); })
            << u"650001 -"_s;
        QTest::newRow("getTokenList")
            << HandlerCall([bank] { awaitTask(GetTokenListHandler(bank).handle()); })
            << u"650001 Nordbank Online"_s;
        QTest::newRow("getTokenList with filters") << HandlerCall([bank] {
            awaitTask(
                GetTokenListWithFiltersHandler(TokenState::TS_NON_PERSONALIZED, std::nullopt, bank).handle());
        }) << u"650001 Nordbank Online"_s;
        QTest::newRow("getTokenDataFields")
            << HandlerCall([operation] { awaitTask(GetTokenDataFieldsHandler(operation).handle()); })
            << u"650001 -"_s;
        QTest::newRow("getEncodedConfig")
            << HandlerCall([] { awaitTask(GetEncodedConfigHandler().handle()); }) << u"650001 -"_s;
        QTest::newRow("getOssLicenses")
            << HandlerCall([] { awaitTask(GetOssLicensesHandler().handle()); }) << u"650001 -"_s;
        // The engine's log is plain text: it never counts as a failure.
        QTest::newRow("getLog") << HandlerCall([] { awaitTask(GetLogHandler().handle()); }) << u"none"_s;
    }

    void handlersRaiseEngineFailures()
    {
        QFETCH(HandlerCall, call);
        QFETCH(QString, failure);

        // Replies the same to any entry point, so one failure serves all rows. The getLog row gets
        // this JSON too and has to pass it on as text.
        _engine->respond = [](const EngineCall &) {
            return uR"({"success": false, "error": {"errorCode": 650001, "errorMessage": "not JSON"}})"_s;
        };
        const LogCapture log;
        QCOMPARE(failureOf(call), failure);
        const QStringList errors = log.records(u"ERROR"_s);
        if (failure == u"none"_s) {
            QVERIFY(errors.isEmpty());
        } else {
            QCOMPARE(errors.size(), 1);
            // The record starts with the name of the handler, which differs from row to row, so
            // the comparison begins at the "Handler]" they share. The count of one above also
            // rules out logging the same failure twice.
            QVERIFY(errors.first().endsWith(
                u"Handler] SDK Error: KyvSdkException: {errorCode: 650001, errorMessage: not JSON}"_s));
        }
    }

    void failureWithoutErrorObject()
    {
        // Without an "error" object the code becomes 699999 and the message part is missing from
        // the log, but the service name is still attached.
        _engine->answers[u"closeApi"_s] = uR"({"success": false})"_s;
        const Service bank(u"nordbank"_s, u"Nordbank Online"_s);
        const LogCapture log;
        QCOMPARE(failureOf([bank] { awaitTask(CloseApiHandler(bank).handle()); }),
                 u"699999 Nordbank Online"_s);
        QCOMPARE(log.records(u"ERROR"_s),
                 QStringList{u"[CloseApiHandler] SDK Error: KyvSdkException: {errorCode: 699999}"_s});
    }

    // A malformed answer reaches the caller with its own failure, not as an engine failure.
    void malformedAnswersPassThrough_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("failure");
        // Valid JSON without "success" is a failure of the client family. Text that does not
        // parse, as in the next row, comes through as an exception outside both families.
        QTest::newRow("success missing") << uR"({"tokenList": []})"_s << u"client 700012"_s;
        QTest::newRow("not JSON") << u"<html>"_s << u"other"_s;
    }

    void malformedAnswersPassThrough()
    {
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        _engine->answers[u"getTokenList"_s] = answer;
        QCOMPARE(failureOf([] { awaitTask(GetTokenListHandler().handle()); }), failure);
    }

    // Without the library, or without the entry point, the call fails outside both exception families.
    void missingLibrary()
    {
        // Building the transport happens outside the try block, so a bad path must not fail here
        // but at the first call. The next init() puts a fake engine back.
        KyvSdk::instance().setTransport(
            std::make_shared<LibraryEngineTransport>(u"/nonexistent/libtarvossa_capi.so"_s));
        // One exception type is caught, so a failure of another kind leaves the function instead
        // of passing for the expected one.
        try {
            awaitTask(GetApiHandler().handle());
            QFAIL("the call succeeded");
        } catch (const EngineUnavailableError &e) {
            // Compares just the start of the message and prints the whole of it if the check
            // fails.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(u"Unable to load the engine library"_s),
                     e.what());
        }
    }

    void entryPointMissing()
    {
        // Any shared library without the engine's entry points will do: the C library itself.
        const QString libc = u"libc.so.6"_s;
        try {
            // Calls the static function with a path of its own, without KyvSdk or its transport.
            // The library itself loads, so the lookup of the entry point is the step that fails.
            // The name libc.so.6 ties the test to Linux systems with glibc.
            LibraryEngineTransport::callNow(libc, EngineCall{u"getUnprovisionedApi"_s, {}});
            QFAIL("the call succeeded");
        } catch (const EngineUnavailableError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     u"The engine library has no entry point getUnprovisionedApi"_s);
        }
    }
};

KYV_TEST_GUILESS_MAIN(TestKyvSdk)
#include "test_kyv_sdk.moc"
