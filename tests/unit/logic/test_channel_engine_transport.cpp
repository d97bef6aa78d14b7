// The engine on phones: every engine operation is the method of its entry point's name on the host's
// engine channel, with its arguments under their channel names; the answer text goes through the same
// parsers as on desktops, and a channel that fails or answers no text ends the call with a failure outside
// the client's exception families (an unknown failure on the screens).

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
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_engine_channel.h"
#include "support/fake_system_proxy_query.h"
#include "support/fake_utils_host.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QSettings>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using HandlerCall = std::function<void()>;
Q_DECLARE_METATYPE(HandlerCall)

namespace {

const QUrl requestLink(u"s-kyv://request?p=eyJzIjoibm9yZGJhbmsifQ"_s);

// "none", the code of a KyvSdkException, "client <code>" for the client family, or "other: <text>" for a
// failure outside both families.
QString failureOf(const std::function<void()> &call)
{
    try {
        call();
        return u"none"_s;
    } catch (const KyvSdkException &e) {
        return QString::number(e.code());
    } catch (const KyvApplicationException &e) {
        return u"client "_s + QString::number(e.code());
    } catch (const std::exception &e) {
        return u"other: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace

class TestChannelEngineTransport : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeEngineChannel> _channel;
    FakeSystemProxyQuery _proxy;

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // The phone's own route: no transport of the test's.
        KyvSdk::instance().setTransport(nullptr);
    }

    void init()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        UtilsChannel::instance().setHost(host);
        QSettings &settings = SettingsHelper::loadSharedPreferences();
        settings.clear();
        SettingsHelper::commit(settings);
        _channel = std::make_unique<FakeEngineChannel>();
        EngineChannel::install(_channel.get());
        // A phone's default proxy mode is the system's: the platform's query names this proxy.
        _proxy.proxy = QMap<QString, QString>{{u"host"_s, u"proxy.corp"_s}, {u"port"_s, u"8080"_s}};
        SystemProxyQuery::install(&_proxy);
    }

    void cleanup()
    {
        EngineChannel::install(nullptr);
        SystemProxyQuery::install(nullptr);
        UtilsChannel::instance().setHost(nullptr);
    }

    void cleanupTestCase() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    // Each operation calls its entry point's method with the channel's argument names; the answer (here a
    // failure with a code) is parsed as on desktops.
    void methodsAndArguments_data()
    {
        QTest::addColumn<HandlerCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("arguments");

        const Service bank(u"nordbank"_s, u"Nordbank Online"_s);
        const KyvSdk::Json prepare = {
            {"operation", "TO_PREPAREUSAGE"}, {"tokenId", "t-1"}, {"tokenType", 10000002}};
        const KyvSdk::Json remove = {
            {"operation", "TO_DELETETOKEN"}, {"tokenType", 10000002}, {"tokenId", "t-1"}};
        QTest::newRow("getApi, nothing stored") << HandlerCall([] { awaitTask(GetApiHandler().handle()); })
                                                << u"getUnprovisionedApi"_s << QVariantMap{};
        QTest::newRow("getApi, configuration stored") << HandlerCall([] {
            QVERIFY(awaitTask(AppSettings::saveEncodedConfig(u"eyJzZXJ2ZXIiOnt9fQ"_s)));
            awaitTask(GetApiHandler().handle());
        }) << u"getProvisionedApi"_s << QVariantMap{{u"context"_s, u"eyJzZXJ2ZXIiOnt9fQ"_s}};
        QTest::newRow("initRequest")
            << HandlerCall([] { awaitTask(InitRequestHandler(requestLink, u"push-7"_s).handle()); })
            << u"initRequest"_s
            << QVariantMap{{u"param"_s, u"eyJzIjoibm9yZGJhbmsifQ"_s},
                           {u"locale"_s,
                            uR"({"clientName":"Test phone","pushId":"push-7","pushType":"ANDROID",)"_s
                            uR"("proxy":"proxy.corp:8080","noproxy":null})"_s}};
        QTest::newRow("processRequest")
            << HandlerCall([bank] {
                   awaitTask(ProcessRequestHandler({}, {}, KyvSdk::Json{{"tokenId", "t-1"}}, bank).handle());
               })
            << u"processRequest"_s
            << QVariantMap{{u"instructions"_s, uR"({"userInput":[],"tokenInput":[],)"_s
                                               uR"("selectedToken":{"tokenId":"t-1"}})"_s}};
        QTest::newRow("cancelRequest")
            << HandlerCall([bank] { awaitTask(CancelRequestHandler(bank).handle()); }) << u"cancelRequest"_s
            << QVariantMap{};
        QTest::newRow("closeApi") << HandlerCall([] { awaitTask(CloseApiHandler().handle()); })
                                  << u"closeApi"_s << QVariantMap{};
        QTest::newRow("callOperation")
            << HandlerCall([remove] { awaitTask(CallOperationHandler(remove).handle()); })
            << u"callOperation"_s
            << QVariantMap{
                   {u"param"_s, uR"({"operation":"TO_DELETETOKEN","tokenType":10000002,"tokenId":"t-1"})"_s}};
        QTest::newRow("getTokenList")
            << HandlerCall([bank] { awaitTask(GetTokenListHandler(bank).handle()); }) << u"getTokenList"_s
            << QVariantMap{{u"param"_s, uR"({"tokenState":0})"_s}};
        QTest::newRow("getTokenList with filters")
            << HandlerCall([bank] {
                   awaitTask(GetTokenListWithFiltersHandler(TokenState::TS_NON_PERSONALIZED,
                                                            QList<TokenType>{TokenType::TT_10000002}, bank)
                                 .handle());
               })
            << u"getTokenList"_s
            << QVariantMap{{u"param"_s, uR"({"tokenState":1,"tokenTypes":[10000002],)"_s
                                        uR"("serverId":"nordbank"})"_s}};
        QTest::newRow("getTokenDataFields")
            << HandlerCall([prepare] { awaitTask(GetTokenDataFieldsHandler(prepare).handle()); })
            << u"getTokenDataFields"_s
            << QVariantMap{{u"param"_s,
                            uR"({"operation":"TO_PREPAREUSAGE","tokenId":"t-1","tokenType":10000002})"_s}};
        QTest::newRow("getEncodedConfig")
            << HandlerCall([] { awaitTask(GetEncodedConfigHandler().handle()); }) << u"getEncodedConfig"_s
            << QVariantMap{};
        QTest::newRow("getLog") << HandlerCall([] { awaitTask(GetLogHandler().handle()); }) << u"getLog"_s
                                << QVariantMap{};
        QTest::newRow("getOssLicenses") << HandlerCall([] { awaitTask(GetOssLicensesHandler().handle()); })
                                        << u"getOssLicenses"_s << QVariantMap{};
    }

    void methodsAndArguments()
    {
        QFETCH(HandlerCall, call);
        QFETCH(QString, method);
        QFETCH(QVariantMap, arguments);

        _channel->answers[method] = uR"({"success": false, "error": {"errorCode": 650001}})"_s;
        const LogCapture log;
        // The engine's log is plain text, never a failure.
        QCOMPARE(failureOf(call), method == u"getLog"_s ? u"none"_s : u"650001"_s);
        QCOMPARE(_channel->methods(), QStringList{method});
        QCOMPARE(_channel->calls.first().arguments, arguments);
        QVERIFY(!_channel->calls.first().whileEnding);
        QVERIFY(
            log.records(u"DEBUG"_s)
                .contains(u"[ChannelEngineTransport] Calling the engine channel tarvossa/sdk: "_s + method));
    }

    // A channel that fails, answers anything but a text, or is not there (the desktop's has none) ends the
    // call with a failure outside the client's exception families; an answer that is no JSON fails in the
    // parser, as on desktops.
    void channelFailures_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("hostFails");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("failure");
        const QVariant text(uR"({"success": true})"_s);
        QTest::newRow("host fails") << text << true << true
                                    << u"other: The host failed the method getUnprovisionedApi"_s;
        QTest::newRow("no answer")
            << QVariant() << false << true
            << u"other: The engine channel answered getUnprovisionedApi with nothing "_s
               u"instead of a text"_s;
        QTest::newRow("a number")
            << QVariant(42) << false << true
            << u"other: The engine channel answered getUnprovisionedApi with a value of "_s
               u"type int instead of a text"_s;
        QTest::newRow("bytes") << QVariant(QByteArray(R"({"success": true})")) << false << true
                               << u"other: The engine channel answered getUnprovisionedApi with a value of "_s
                                  u"type QByteArray instead of a text"_s;
        QTest::newRow("no channel") << text << false << false
                                    << u"other: No engine channel on this system for the method "_s
                                       u"getUnprovisionedApi"_s;
        QTest::newRow("not JSON") << QVariant(u"<html>"_s) << false << true << u"other: "_s;
    }

    void channelFailures()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, hostFails);
        QFETCH(bool, installed);
        QFETCH(QString, failure);

        _channel->answers[u"getUnprovisionedApi"_s] = answer;
        if (hostFails)
            _channel->failing << u"getUnprovisionedApi"_s;
        if (!installed)
            EngineChannel::install(nullptr);
        const QString failed = failureOf([] { awaitTask(GetApiHandler().handle()); });
        QVERIFY2(failed.startsWith(failure), qPrintable(failed));
    }

    // At exit an engine that a screen left open is closed through the channel's blocking call; one closed
    // before is not closed again, and a channel that cannot close it is logged, not raised.
    void closesTheEngineLeftOpen_data()
    {
        QTest::addColumn<bool>("closedBefore");
        QTest::addColumn<bool>("hostFails");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("left open") << false << false << QStringList{u"getUnprovisionedApi"_s, u"closeApi"_s}
                                   << QStringList{};
        QTest::newRow("closed before")
            << true << false << QStringList{u"getUnprovisionedApi"_s, u"closeApi"_s} << QStringList{};
        QTest::newRow("channel fails")
            << false << true << QStringList{u"getUnprovisionedApi"_s, u"closeApi"_s}
            << QStringList{u"[KyvSdk] Unable to close the engine: The host failed "_s
                           u"the method closeApi"_s};
    }

    void closesTheEngineLeftOpen()
    {
        QFETCH(bool, closedBefore);
        QFETCH(bool, hostFails);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, errors);

        awaitTask(GetApiHandler().handle());
        if (closedBefore)
            awaitTask(CloseApiHandler().handle());
        if (hostFails)
            _channel->failing << u"closeApi"_s;
        const LogCapture log;
        KyvSdk::instance().closeEngineLeftOpen();
        QCOMPARE(_channel->methods(), methods);
        QCOMPARE(_channel->calls.last().whileEnding, !closedBefore);
        QCOMPARE(log.records(u"ERROR"_s), errors);
    }
};

KYV_TEST_GUILESS_MAIN(TestChannelEngineTransport)
#include "test_channel_engine_transport.moc"
