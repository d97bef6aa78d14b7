// A phone reaches the engine through the host's engine channel: a demo sign-in opened by a deep link runs
// every engine call as a method of the channel (here the simulated phone's, whose host side is the stand-in
// engine library), in the default proxy mode with the proxy the platform's query names. A channel that
// fails a method ends the request with the unknown error's dialog, and the engine is still closed.
#include "app/home_page.h"
#include "app/simulation/library_engine_channel.h"
#include "logic/kyv_sdk.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/end_requests.h"
#include "support/fake_deep_links.h"
#include "support/fake_engine_channel.h"
#include "support/fake_previous_application.h"
#include "support/fake_system_proxy_query.h"
#include "support/fake_utils_host.h"
#include "support/home_page_window.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Types `text` into the key's input field `name` on the transaction screen.
bool typeInto(TransactionScreen *screen, const QString &name, const QString &text)
{
    for (InputFieldWidget *widget : screen->tokenInputFieldWidgets()) {
        auto *field = qobject_cast<TextFamilyWidget *>(widget);
        if (field && widget->inputField()->getName() == name) {
            QTest::keyClicks(field->lineEdit(), text);
            return true;
        }
    }
    return false;
}

} // namespace

class TestPhoneEngineChannel : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeDeepLinks> _links;
    FakePreviousApplication _previous;
    FakeSystemProxyQuery _proxy;
    std::unique_ptr<LibraryEngineChannel> _engine;
    // The channel as the client sees it: records each method and passes it on to the engine's side.
    std::unique_ptr<FakeEngineChannel> _channel;
    std::unique_ptr<MainWindow> _window;
    HomePage *_home = nullptr;
    bool _started = false;

    Navigator *navigator() const { return _window->navigator(); }

    int requestScreens() const
    {
        int count = 0;
        for (Route *route : navigator()->routes())
            count += qobject_cast<RequestHandlerScreen *>(route) != nullptr;
        return count;
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        // The phone's own route to the engine, the channel.
        KyvSdk::instance().setTransport(nullptr);
    }

    void init()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        SettingsHelper::loadSharedPreferences().clear();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        awaitTask(AppSettings::saveFirstUsage());
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        UtilsChannel::instance().setHost(host);
        _links = std::make_unique<FakeDeepLinks>();
        _previous.calls = 0;
        PreviousApplication::install(&_previous);
        _proxy.proxy = QMap<QString, QString>{{u"host"_s, u" proxy.corp "_s}, {u"port"_s, u"8080"_s}};
        SystemProxyQuery::install(&_proxy);
        _engine = std::make_unique<LibraryEngineChannel>(SimEngine::libraryPath());
        _channel = std::make_unique<FakeEngineChannel>();
        _channel->engine = _engine.get();
        EngineChannel::install(_channel.get());
        QVERIFY(showHomePage(_window, _home));
        _started = false;
        [](HomePage *home, bool &done) -> QCoro::Task<void> {
            co_await home->_initApplication();
            done = true;
        }(_home, _started);
        QTRY_VERIFY(_started);
    }

    void cleanup()
    {
        QVERIFY(endRequests(navigator(), [this] { return requestScreens() == 0; }));
        closeTestWindow(_window);
        _links.reset();
        PreviousApplication::install(nullptr);
        SystemProxyQuery::install(nullptr);
        EngineChannel::install(nullptr);
        _channel.reset();
        _engine.reset();
        UtilsChannel::instance().setHost(nullptr);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // The sign-in runs to its result through the channel, or, where the host fails a method, to the unknown
    // error's dialog. Either way every call the engine saw came from this process through the channel, and
    // the last one closed it.
    void signIn_data()
    {
        QTest::addColumn<QString>("failing"); // the method the host fails; empty: none
        QTest::newRow("signed in") << QString();
        QTest::newRow("opening the request fails") << u"initRequest"_s;
        QTest::newRow("the answer fails") << u"processRequest"_s;
    }

    void signIn()
    {
        QFETCH(QString, failing);
        if (!failing.isEmpty())
            _channel->failing << failing;

        _links->receive(SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        if (failing != u"initRequest"_s) {
            auto *screen = waitForTopRoute<TransactionScreen>(navigator());
            QVERIFY(screen);
            // The key's fields come with the engine's answer to getTokenDataFields.
            QTRY_COMPARE(screen->tokenInputFieldWidgets().size(), 2);
            QVERIFY(typeInto(screen, u"username"_s, u"demo"_s));
            QVERIFY(typeInto(screen, u"password"_s, u"demo1234"_s));
            QTRY_VERIFY(screen->confirmable());
            QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        }
        if (failing.isEmpty()) {
            auto *result = waitForTopRoute<ResultNotificationScreen>(navigator());
            QVERIFY(result);
            result->closeButton()->click();
            QTRY_COMPARE(_previous.calls, 1);
        } else {
            auto *dialog = waitForTopRoute<KyvDialog>(navigator());
            QVERIFY(dialog);
            QVERIFY2(dialog->messageLabel()->text().endsWith(u" 799999"_s),
                     qPrintable(dialog->messageLabel()->text()));
            dialog->okButton()->click();
        }
        QTRY_COMPARE(requestScreens(), 0);
        QTRY_COMPARE(_channel->methods().value(_channel->methods().size() - 1), u"closeApi"_s);

        // What reached the engine is what the channel passed on, from this process.
        QStringList passedOn = _channel->methods();
        passedOn.removeAll(failing);
        QCOMPARE(SimEngine::journalCalls(), passedOn);
        QVERIFY(passedOn.contains(u"getTokenDataFields"_s) || failing == u"initRequest"_s);
        const qint64 pid = QCoreApplication::applicationPid();
        for (const nlohmann::ordered_json &entry : SimEngine::journal())
            QCOMPARE(entry.value("pid", qint64(0)), pid);
        if (failing != u"initRequest"_s) {
            const nlohmann::ordered_json init = SimEngine::journal().at(passedOn.indexOf(u"initRequest"_s));
            QCOMPARE(QString::fromStdString(init["args"]["clientInformation"]["proxy"].get<std::string>()),
                     u"proxy.corp:8080"_s);
        }
        QVERIFY(!SimEngine::journalText().contains("demo1234"));
    }
};

KYV_TEST_MAIN(TestPhoneEngineChannel)
#include "test_phone_engine_channel.moc"
