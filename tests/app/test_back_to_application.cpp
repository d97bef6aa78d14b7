// After a request on a phone: iOS shows the back-to-application page, which closes when the application
// goes to the background; Android returns to the application that started the request. A request that
// failed (its dialog shown) leaves the user on the home page on both.
#include "app/home_page.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "platform/app_lifecycle.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_device_integrity.h"
#include "support/fake_previous_application.h"
#include "support/home_page_window.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/back_to_application.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;
using State = AppLifecycle::State;

Q_DECLARE_METATYPE(KyvClient::Platform)
Q_DECLARE_METATYPE(AppLifecycle::State)

namespace {} // namespace

class TestBackToApplication : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    HomePage *_home = nullptr;
    FakePreviousApplication _previous;
    bool _done = false;

    Navigator *navigator() const { return _window->navigator(); }

    void handleCompleted(bool result)
    {
        _done = false;
        [](HomePage *home, bool ended, bool &done) -> QCoro::Task<void> {
            co_await home->_handleCompletedTransaction(ended);
            done = true;
        }(_home, result, _done);
    }

    void startRequest(const QString &link)
    {
        _done = false;
        [](HomePage *home, QUrl uri, bool &done) -> QCoro::Task<void> {
            co_await home->_startRequestHandlerScreen(uri);
            done = true;
        }(_home, QUrl(link), _done);
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
        PreviousApplication::install(&_previous);
    }

    void cleanupTestCase() { PreviousApplication::install(nullptr); }

    void init()
    {
        _previous.calls = 0;
        KyvClient::simulatePlatformForTesting(P::IOS);
        QVERIFY(showHomePage(_window, _home));
    }

    void cleanup()
    {
        navigator()->popUntilRoot();
        QTRY_VERIFY(_done);
        _window.reset();
        AppLifecycle::current().setState(State::Resumed);
        DeviceIntegrity::install(nullptr);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    void afterARequest_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("headline");
        QTest::newRow("iOS, success") << P::IOS << true << u"Authorization Successful"_s;
        QTest::newRow("iOS, cancelled") << P::IOS << false << u"Authorization Unsuccessful or Canceled"_s;
        QTest::newRow("Android") << P::Android << true << QString();
    }

    void afterARequest()
    {
        QFETCH(P, platform);
        QFETCH(bool, result);
        QFETCH(QString, headline);
        KyvClient::simulatePlatformForTesting(platform);
        handleCompleted(result);
        if (headline.isEmpty()) {
            QTRY_VERIFY(_done);
            QCOMPARE(_previous.calls, 1);
            QVERIFY(!navigator()->topRoute());
            return;
        }
        auto *page = waitForTopRoute<BackToApplication>(navigator());
        QVERIFY(page);
        QVERIFY(_home->backToApplicationShown());
        QCOMPARE(page->headline()->text(), headline);
        QCOMPARE(_previous.calls, 0);
        // Its button closes it with false and leaves the user here.
        QTest::mouseClick(page->continueButton(), Qt::LeftButton);
        QTRY_VERIFY(_done);
        QVERIFY(!_home->backToApplicationShown());
        QVERIFY(!navigator()->topRoute());
    }

    void goingToTheBackground_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("closes");
        QTest::newRow("paused") << State::Paused << true;
        QTest::newRow("inactive (a system dialog in front)") << State::Inactive << false;
    }

    // Going to the background (the user took the status bar's link back) closes the page; a screen that
    // was opened over it in the meantime stays.
    void goingToTheBackground()
    {
        QFETCH(State, state);
        QFETCH(bool, closes);
        handleCompleted(true);
        auto *page = waitForTopRoute<BackToApplication>(navigator());
        QVERIFY(page);
        auto *over = new Screen;
        over->setObjectName(u"laterRequest"_s);
        auto pushing = navigator()->push(over);
        QTRY_COMPARE(navigator()->topRoute(), over);

        AppLifecycle::current().setState(state);
        if (closes) {
            QTRY_VERIFY(_done);
            QVERIFY(!_home->backToApplicationShown());
            QCOMPARE(navigator()->routes(), QList<Route *>{over});
        } else {
            QVERIFY(!_done);
            QVERIFY(_home->backToApplicationShown());
            QCOMPARE(navigator()->routes().size(), 2);
        }
        // Coming back and going away again later has nothing more to close.
        AppLifecycle::current().setState(State::Resumed);
        navigator()->popUntilRoot();
        QTRY_VERIFY(_done);
        AppLifecycle::current().setState(State::Paused);
        QVERIFY(!_home->backToApplicationShown());
    }

    // The whole way on iOS: a request left at the transaction screen ends cancelled, and the page says so.
    void cancelledRequestShowsTheUnsuccessfulPage()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        startRequest(SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        auto *transaction = waitForTopRoute<TransactionScreen>(navigator());
        QVERIFY(transaction);
        QTest::keyClick(transaction, Qt::Key_Escape);
        auto *page = waitForTopRoute<BackToApplication>(navigator());
        QVERIFY(page);
        QCOMPARE(page->headline()->text(), u"Authorization Unsuccessful or Canceled"_s);
        AppLifecycle::current().setState(State::Paused);
        QTRY_VERIFY(_done);
        QVERIFY(!navigator()->topRoute());
    }

    // A jailbroken iPhone refuses the request with the catalogue's dialog and code 700008; after the
    // dialog the user stays on the home page, without the back-to-application page.
    void refusedRequestStaysHome()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        FakeDeviceIntegrity integrity;
        integrity.status = DeviceIntegrity::Status::Compromised;
        DeviceIntegrity::install(&integrity);
        startRequest(SimEngine::requestLink(u"nordbank"_s, u"login"_s));
        KyvDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->titleLabel()->text(), u"Unfortunately there is a problem"_s);
        QVERIFY(dialog->messageLabel()->text().endsWith(u"following error code: 700008"_s));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_VERIFY(_done);
        QVERIFY(!navigator()->topRoute());
        QVERIFY(!_home->backToApplicationShown());
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
    }
};

KYV_TEST_MAIN(TestBackToApplication)
#include "test_back_to_application.moc"
