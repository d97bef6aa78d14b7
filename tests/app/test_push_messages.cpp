// Push messages on a phone, with the push messaging service and the vibrator doubled and the real stand-in
// engine, database and screens: a message in the foreground is stored, vibrates once and opens its
// request, which removes the row when it ends; a second message meanwhile is only stored; a message whose
// link cannot be read is stored and answered with the 700005 dialog; a message in the background is only
// stored; a tapped notification opens its request; and at start-up the launching message is handled after
// the push registration and before the device lock check. A desktop does none of it.
#include "app/home_page.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/push_notifications_manager.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/end_requests.h"
#include "support/fake_push_messaging.h"
#include "support/fake_utils_host.h"
#include "support/fake_vibrator.h"
#include "support/home_page_window.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
// A link that no reading accepts.
const auto unreadableLink = u"s-kyv://[::1/request"_s;

QStringList storedLinks()
{
    QStringList links;
    for (const PendingTransaction &pending : awaitTask(KyvDatabase::instance().getPendingTransactions()))
        links << pending.pendingTransactionUri;
    return links;
}

int requestScreens(Navigator *navigator)
{
    int count = 0;
    for (Route *route : navigator->routes())
        if (auto *screen = qobject_cast<RequestHandlerScreen *>(route); screen && !screen->isClosed())
            ++count;
    return count;
}
} // namespace

class TestPushMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    HomePage *_home = nullptr;
    std::shared_ptr<FakeUtilsHost> _host;
    std::unique_ptr<FakePushMessaging> _messaging;
    std::unique_ptr<FakeVibrator> _vibrator;

    Navigator *navigator() const { return _window->navigator(); }

    // Leaves the transaction screen of the request on top, which ends the request as cancelled.
    bool cancelRequest()
    {
        auto *transaction = waitForTopRoute<TransactionScreen>(navigator());
        if (!transaction)
            return false;
        QTest::mouseClick(transaction->cancelButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return requestScreens(navigator()) == 0; }, 20000);
    }

    // The 700005 dialog once it is shown, else nullptr.
    KyvDialog *waitForInvalidCodeDialog()
    {
        KyvDialog *dialog = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible(); }))
            return nullptr;
        const KYVErrors &errors = KYVErrors::of();
        if (dialog->titleLabel()->text() != errors.getTitle(700005) ||
            dialog->messageLabel()->text() != errors.getMessage(700005) + u" 700005"_s)
            return nullptr;
        return dialog;
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        QCoreApplication::setApplicationVersion(u"9.0.0"_s); // newer than the services configure
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        awaitTask(AppSettings::saveFirstUsage());
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        _host = std::make_shared<FakeUtilsHost>();
        _host->deviceSecure = true;
        UtilsChannel::instance().setHost(_host);
        _messaging = std::make_unique<FakePushMessaging>();
        _vibrator = std::make_unique<FakeVibrator>();
        QVERIFY(showHomePage(_window, _home));
    }

    void cleanup()
    {
        // A request still open is left, so that its handler ends before its screen goes.
        const bool ended = endRequests(navigator(), [this] { return requestScreens(navigator()) == 0; });
        if (!ended)
            qWarning("A request screen was still open after the test");
        closeTestWindow(_window);
        _vibrator.reset();
        _messaging.reset();
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
    }

    void foregroundMessages()
    {
        awaitTask(_home->_registerForPushMessages());
        QVERIFY(_messaging->requestedPermissions);
        const PushMessaging::Permissions asked = *_messaging->requestedPermissions;
        QVERIFY(asked.alert && asked.badge && asked.sound);
        QVERIFY(!asked.announcement && !asked.carPlay && !asked.criticalAlert && !asked.provisional);
        QVERIFY(_messaging->presentation);
        QVERIFY(!_messaging->presentation->alert && !_messaging->presentation->badge &&
                !_messaging->presentation->sound);

        // Idle: stored, one vibration of 500 ms, the request opens.
        const QString first = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        _messaging->sendForeground(FakePushMessaging::message(first));
        auto *request = waitForTopRoute<RequestHandlerScreen>(navigator());
        QVERIFY(request);
        QCOMPARE(request->uri(), QUrl(first));
        QCOMPARE(storedLinks(), QStringList{first});
        QCOMPARE(_vibrator->vibrations, QList<int>{500});
        QVERIFY(PushNotificationsManager::instance().isHandlingMessage());
        QVERIFY(waitForTopRoute<TransactionScreen>(navigator()));

        // A second message while the first one's request is open: stored only.
        const QString second = first + u"&again=1"_s;
        _messaging->sendForeground(FakePushMessaging::message(second));
        QTRY_COMPARE(storedLinks().size(), 2);
        QCOMPARE(requestScreens(navigator()), 1);
        QCOMPARE(_vibrator->vibrations.size(), 1);

        // The request over (cancelled without remaining retries), its row goes and the next message
        // opens its request again.
        QVERIFY(cancelRequest());
        QTRY_COMPARE(storedLinks(), QStringList{second});
        QTRY_VERIFY(!PushNotificationsManager::instance().isHandlingMessage());

        // Without a vibrator nothing vibrates; the request opens all the same.
        _vibrator->present = false;
        _messaging->sendForeground(FakePushMessaging::message(second));
        QVERIFY(waitForTopRoute<RequestHandlerScreen>(navigator()));
        QCOMPARE(_vibrator->vibrations.size(), 1);
    }

    void unreadableMessages()
    {
        awaitTask(_home->_registerForPushMessages());
        LogCapture log;
        _messaging->sendForeground(FakePushMessaging::message(unreadableLink));
        QVERIFY(waitForInvalidCodeDialog());
        QCOMPARE(storedLinks(), QStringList{unreadableLink});
        QCOMPARE(requestScreens(navigator()), 0);
        // The dialog is not waited for: the next message is handled while it is open.
        QTRY_VERIFY(!PushNotificationsManager::instance().isHandlingMessage());
        QVERIFY(log.hasStackTraceAfter(u"Error while reading QR-Code. Invalid uri: "_s + unreadableLink));
        QVERIFY(!log.records(u"ERROR"_s).filter(u"INVALID_QR_CODE"_s).isEmpty());

        // The same link again: the insert fails, which is logged; a message without link is left.
        _messaging->sendForeground(FakePushMessaging::message(unreadableLink));
        _messaging->sendForeground(QVariantMap{{u"other"_s, u"x"_s}});
        QTRY_VERIFY(!log.records(u"WARNING"_s).filter(u"Push message without request link"_s).isEmpty());
        QTRY_VERIFY(!log.records(u"WARNING"_s).filter(u"Could not save pending transaction"_s).isEmpty());
        QCOMPARE(storedLinks(), QStringList{unreadableLink});
    }

    void backgroundMessageIsStored()
    {
        awaitTask(_home->_registerForPushMessages());
        // The database is opened by the handler itself: at the background's start it is not open yet.
        KyvDatabase::instance().closeDatabaseForTesting();
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        _messaging->sendBackground(FakePushMessaging::message(link));
        QTRY_COMPARE(storedLinks(), QStringList{link});
        // Whatever the stored message set going runs now.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(requestScreens(navigator()), 0);
        QVERIFY(_vibrator->vibrations.isEmpty());
    }

    void tappedNotificationOpensTheRequest()
    {
        awaitTask(_home->_registerForPushMessages());
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        awaitTask(KyvDatabase::instance().insertPendingTransaction(PendingTransaction(link, 1)));
        _messaging->tapNotification(FakePushMessaging::message(link));
        auto *request = waitForTopRoute<RequestHandlerScreen>(navigator());
        QVERIFY(request);
        QCOMPARE(request->uri(), QUrl(link));
        QVERIFY(_vibrator->vibrations.isEmpty());
        QVERIFY(cancelRequest());
        QTRY_VERIFY(storedLinks().isEmpty());
    }

    void launchingMessage_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("readable");
        QTest::newRow("phone, request link") << KyvClient::Platform::Android << true;
        QTest::newRow("phone, unreadable link") << KyvClient::Platform::IOS << false;
        QTest::newRow("desktop") << KyvClient::Platform::Linux << true;
    }

    // The start-up registers for push messages and handles the launching message after the database and
    // before the device lock check; the request screen is waited for, the 700005 dialog is not.
    void launchingMessage()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, readable);
        KyvClient::simulatePlatformForTesting(platform);
        const QString link = readable ? SimEngine::requestLink(u"nordbank"_s, u"login"_s) : unreadableLink;
        _messaging->initialMessage = FakePushMessaging::message(link);
        bool done = false;
        [](HomePage *home, bool &finished) -> QCoro::Task<void> {
            co_await home->_initApplication();
            finished = true;
        }(_home, done);

        if (!KyvClient::isMobileClient()) {
            QTRY_VERIFY(done);
            QVERIFY(!_messaging->requestedPermissions);
            QCOMPARE(requestScreens(navigator()), 0);
            return;
        }
        if (readable) {
            auto *request = waitForTopRoute<RequestHandlerScreen>(navigator());
            QVERIFY(request);
            QCOMPARE(request->uri(), QUrl(link));
            QVERIFY(_messaging->requestedPermissions);
            QVERIFY(!_host->calls.contains(u"isDeviceSecure"_s));
            QVERIFY(waitForTopRoute<TransactionScreen>(navigator()));
            QVERIFY(!done);
            QVERIFY(cancelRequest());
        } else {
            QVERIFY(waitForInvalidCodeDialog());
        }
        QTRY_VERIFY(done);
        QVERIFY(_host->calls.contains(u"isDeviceSecure"_s));
    }

    // A push service that never says whether a message started the application holds the start-up up
    // only for the answer time limit; then the device lock check follows.
    void launchingMessageWithoutAnswer()
    {
        _messaging->neverAnswers = true;
        PushNotificationsManager::instance().setAnswerTimeLimit(std::chrono::milliseconds(50));
        const LogCapture log;
        bool done = false;
        [](HomePage *home, bool &finished) -> QCoro::Task<void> {
            co_await home->_initApplication();
            finished = true;
        }(_home, done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        PushNotificationsManager::instance().setAnswerTimeLimit(
            PushNotificationsManager::defaultAnswerTimeLimit);
        QVERIFY(_host->calls.contains(u"isDeviceSecure"_s));
        QCOMPARE(requestScreens(navigator()), 0);
        QCOMPARE(log.records(u"ERROR"_s)
                     .filter(u"Could not get the launching push message: no answer within 50 ms"_s)
                     .size(),
                 1);
    }
};

KYV_TEST_MAIN(TestPushMessages)
#include "test_push_messages.moc"
