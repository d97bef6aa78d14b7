// Screen-capture protection during a request: the transaction screen and the result screen ask the host
// to protect the screen when they open, on Android and only with the setting on, and to lift it when they
// close, whatever the setting. Other platforms never ask.
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_utils_host.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
const QStringList protectAndLift{u"secureScreen"_s, u"unsecureScreen"_s};
const QStringList liftOnly{u"unsecureScreen"_s};

QStringList screenCalls(const FakeUtilsHost &host)
{
    QStringList calls = host.calls;
    calls.removeIf([](const QString &call) { return !call.contains(u"ecureScreen"_s); });
    return calls;
}
} // namespace

class TestSecureScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    std::shared_ptr<FakeUtilsHost> _host;

    void cases()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Android, protection on") << P::Android << true << protectAndLift;
        QTest::newRow("Android, protection off") << P::Android << false << liftOnly;
        QTest::newRow("iOS, protection on") << P::IOS << true << QStringList();
        QTest::newRow("Linux, protection on") << P::Linux << true << QStringList();
    }

    void start(P platform, bool setting)
    {
        KyvClient::simulatePlatformForTesting(platform);
        awaitTask(AppSettings::saveSecureScreen(setting));
        _host = std::make_shared<FakeUtilsHost>();
        _host->deviceSecure = true;
        UtilsChannel::instance().setHost(_host);
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        _window = std::make_unique<MainWindow>();
        _window->setRootWidget(new QWidget);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    void cleanup()
    {
        _window.reset();
        UtilsChannel::instance().setHost(nullptr);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    void transactionScreen_data() { cases(); }

    void transactionScreen()
    {
        QFETCH(P, platform);
        QFETCH(bool, setting);
        QFETCH(QStringList, calls);
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        start(platform, setting);
        ScreenOutcome outcome;
        pushScreen(_window->navigator(),
                   new RequestHandlerScreen(QUrl(SimEngine::requestLink(u"nordbank"_s, u"login"_s))),
                   outcome);
        auto *screen = waitForTopRoute<TransactionScreen>(_window->navigator());
        QVERIFY(screen);
        QTRY_VERIFY(screen->tokenInputFieldWidgetsLoaded());
        QTRY_COMPARE(screenCalls(*_host), calls.mid(0, calls.indexOf(u"unsecureScreen"_s)));
        QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome.has_value());
        QTRY_COMPARE(screenCalls(*_host), calls);
    }

    void resultScreen_data() { cases(); }

    void resultScreen()
    {
        QFETCH(P, platform);
        QFETCH(bool, setting);
        QFETCH(QStringList, calls);
        start(platform, setting);
        ClientCustomization::Fields fields;
        fields.baseColor = QColor(0xFF0277A6);
        auto *screen =
            new ResultNotificationScreen(InputField::fromMaps(InputField::Json::parse(
                                             R"([{"type": "_text_", "label": "Ref", "value": "1"}])")),
                                         ClientCustomization(std::move(fields)), false);
        ScreenOutcome outcome;
        pushScreen(_window->navigator(), screen, outcome);
        QTRY_VERIFY(screen->isVisible());
        QTRY_COMPARE(screenCalls(*_host), calls.mid(0, calls.indexOf(u"unsecureScreen"_s)));
        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome.has_value());
        QTRY_COMPARE(screenCalls(*_host), calls);
    }
};

KYV_TEST_MAIN(TestSecureScreen)
#include "test_secure_screen.moc"
