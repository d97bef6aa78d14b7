// A phone's start-up: after the device lock check and the first use, the link that launched the client
// opens its request, and so does every later link, over whatever is shown, a running request included.
// A request that ran to its end leaves for the calling application on Android. The home-screen quick
// action "scan_qr_code" opens the QR-code scanner.
#include "app/home_page.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/request_link.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/end_requests.h"
#include "support/fake_code_scanner.h"
#include "support/fake_deep_links.h"
#include "support/fake_previous_application.h"
#include "support/fake_quick_actions.h"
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
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QLabel>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestPhoneStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeDeepLinks> _links;
    // The returns to the calling application.
    FakePreviousApplication _previous;
    std::unique_ptr<FakeQuickActions> _actions;
    std::unique_ptr<FakeCodeScanner> _scanner;
    std::unique_ptr<MainWindow> _window;
    HomePage *_home = nullptr;
    bool _started = false;

    Navigator *navigator() const { return _window->navigator(); }

    void startUp()
    {
        _started = false;
        [](HomePage *home, bool &done) -> QCoro::Task<void> {
            co_await home->_initApplication();
            done = true;
        }(_home, _started);
    }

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
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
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
        _actions = std::make_unique<FakeQuickActions>();
        _scanner = std::make_unique<FakeCodeScanner>();
        QVERIFY(showHomePage(_window, _home));
    }

    void cleanup()
    {
        QVERIFY(endRequests(navigator(), [this] { return requestScreens() == 0; }));
        closeTestWindow(_window);
        _links.reset();
        PreviousApplication::install(nullptr);
        _actions.reset();
        _scanner.reset();
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
    }

    // On the first use the launching link waits until the introduction is over; a link that is no
    // request link then ends in the request screen's 700005 dialog, without leaving the client.
    void linksFollowTheLockCheckAndFirstUse()
    {
        SettingsHelper::loadSharedPreferences().clear();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        _links->launchingLink = u"https://example.com/login"_s;
        startUp();
        auto *introduction = waitForTopRoute<IntroductionScreen>(navigator());
        QVERIFY(introduction);
        QCOMPARE(_links->initialLinkAsked, 0);
        introduction->leftButton()->click();
        auto *dialog = waitForTopRoute<KyvDialog>(navigator());
        QVERIFY(dialog);
        QCOMPARE(_links->initialLinkAsked, 1);
        QVERIFY(dialog->messageLabel()->text().endsWith(u" 700005"_s));
        QCOMPARE(requestScreens(), 1);
        QTRY_VERIFY(_started);
        dialog->okButton()->click();
        QTRY_COMPARE(requestScreens(), 0);
        QCOMPARE(_previous.calls, 0);
    }

    // Links that come before the start-up has come to its links (here during the introduction) are kept
    // and open once it has, after the launching link, each over the one before.
    void linksDuringTheIntroductionAreKept()
    {
        SettingsHelper::loadSharedPreferences().clear();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        const QString login = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        _links->launchingLink = login;
        startUp();
        auto *introduction = waitForTopRoute<IntroductionScreen>(navigator());
        QVERIFY(introduction);
        _links->receive(u"hello"_s);
        _links->receive(login);
        QCOMPARE(requestScreens(), 0);
        introduction->leftButton()->click();
        QTRY_COMPARE(requestScreens(), 3);
        QTRY_VERIFY(_started);
        QStringList uris;
        for (Route *route : navigator()->routes())
            if (auto *screen = qobject_cast<RequestHandlerScreen *>(route))
                uris << screen->uri().toString();
        const QString request = RequestLink::parse(login).toString();
        const QString text = RequestLink::parse(u"hello"_s).toString();
        QCOMPARE(uris, (QStringList{request, text, request}));
    }

    // The launching link opens its request; a request that ends (here cancelled) leaves for the calling
    // application on Android only; one that fails stays in the client.
    void launchingLink_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("request");
        QTest::addColumn<int>("returns");
        const QString login = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        QTest::newRow("Android, request") << KyvClient::Platform::Android << login << true << 1;
        QTest::newRow("iOS, request") << KyvClient::Platform::IOS << login << true << 0;
        QTest::newRow("Android, plain text") << KyvClient::Platform::Android << u"hello"_s << false << 0;
    }

    void launchingLink()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QString, link);
        QFETCH(bool, request);
        QFETCH(int, returns);
        KyvClient::simulatePlatformForTesting(platform);
        _links->launchingLink = link;
        startUp();
        if (request) {
            auto *transaction = waitForTopRoute<TransactionScreen>(navigator());
            QVERIFY(transaction);
            transaction->cancelButton()->click();
        } else {
            auto *dialog = waitForTopRoute<KyvDialog>(navigator());
            QVERIFY(dialog);
            QVERIFY(dialog->messageLabel()->text().endsWith(u" 700005"_s));
            dialog->okButton()->click();
        }
        QTRY_COMPARE(requestScreens(), 0);
        QTRY_COMPARE(_previous.calls, returns);
    }

    // A link that comes while a request runs opens a second request screen over the first; both run to
    // their end.
    void laterLinkOpensOverARunningRequest()
    {
        startUp();
        QTRY_VERIFY(_started);
        QCOMPARE(_links->initialLinkAsked, 1);
        QVERIFY(navigator()->routes().isEmpty());
        const QString login = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        _links->receive(login);
        auto *first = waitForTopRoute<TransactionScreen>(navigator());
        QVERIFY(first);
        _links->receive(login);
        QTRY_COMPARE(requestScreens(), 2);
        QVERIFY(waitForTopRoute<TransactionScreen>(navigator()) != first);
        QVERIFY(endRequests(navigator(), [this] { return requestScreens() == 0; }));
        QTRY_COMPARE(_previous.calls, 2);
    }

    // The quick action is registered with its title in the current language; picking it, or launching
    // the client with it, opens the scanner; another type does nothing.
    void quickAction_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("launching");
        QTest::addColumn<bool>("scanner");
        const QLocale english(QLocale::English);
        const QLocale german(QLocale::German);
        QTest::newRow("picked") << english << u"Scan QR-Code"_s << u"scan_qr_code"_s << false << true;
        QTest::newRow("launching, German")
            << german << u"QR-Code scannen"_s << u"scan_qr_code"_s << true << true;
        QTest::newRow("another type") << english << u"Scan QR-Code"_s << u"share"_s << false << false;
    }

    void quickAction()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, title);
        QFETCH(QString, picked);
        QFETCH(bool, launching);
        QFETCH(bool, scanner);
        AppLocalizations::setCurrent(locale);
        if (launching)
            _actions->launchingType = picked;
        _home->_initQuickActions();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        QCOMPARE(_actions->registered.size(), 1);
        QCOMPARE(_actions->registered.first().type, u"scan_qr_code"_s);
        QCOMPARE(_actions->registered.first().icon, u"qr_code_scanner"_s);
        QCOMPARE(_actions->registered.first().title, title);
        if (!launching)
            _actions->pick(picked);
        if (scanner) {
            QVERIFY(waitForTopRoute<QrCodeScannerScreen>(navigator()));
            QCOMPARE(navigator()->routes().size(), 1);
        } else {
            QCoreApplication::processEvents();
            QVERIFY(navigator()->routes().isEmpty());
        }
    }
};

KYV_TEST_MAIN(TestPhoneStartup)
#include "test_phone_startup.moc"
