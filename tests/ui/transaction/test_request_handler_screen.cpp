#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/engine_lock.h"
#include "support/fake_utils_host.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/screen_request_ui.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// The request's own screens and dialogs, with a transaction screen that the user leaves at once; counts
// in `reached` how often the request came to it.
class LeavingTransactionUi : public ScreenRequestUi
{
public:
    explicit LeavingTransactionUi(QWidget *context, int *reached = nullptr)
        : ScreenRequestUi(context), _reached(reached)
    {}

    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData) override
    {
        if (_reached)
            ++*_reached;
        co_return TransactionResult{.confirmed = false};
    }

private:
    int *_reached;
};

// The request's own screens and dialogs, with a transaction screen that fails with an error of neither
// family.
class FailingTransactionUi : public ScreenRequestUi
{
public:
    using ScreenRequestUi::ScreenRequestUi;

    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData) override
    {
        throw std::runtime_error("The transaction screen could not be built");
        co_return std::nullopt;
    }
};

class TestRequestHandlerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
    }

    void cleanup()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
    }

    // A failed request shows one dialog with the catalogue texts and the code, removes the link's
    // pending transaction, closes the engine and ends without result once the user closes the dialog.
    void failureShowsOneDialog()
    {
        const QString link =
            SimEngine::requestLink(u"nordbank"_s, u"login"_s) + u"&pad="_s + QString(2100, u'x');
        awaitTask(KyvDatabase::instance().insertPendingTransaction(PendingTransaction(link, 1)));

        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *screen = new RequestHandlerScreen(QUrl(link));
        ScreenOutcome outcome;
        pushScreen(window.navigator(), screen, outcome);

        KyvDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<KyvDialog *>()) != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->messageLabel()->text().endsWith(u" 700007"_s));
        QVERIFY(!outcome.has_value());
        QTest::keyClick(dialog, Qt::Key_Return);

        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!outcome->has_value()); // closed without result
        QVERIFY(awaitTask(KyvDatabase::instance().getPendingTransactions()).isEmpty());
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        QCOMPARE(awaitTask(KyvDatabase::instance().getActivities()).size(), 1);
    }

    // An application error and a failure of neither family are logged at error level with the stack
    // trace where they were caught, each as a record of its own after the line; the dialog ends with the
    // failure's code.
    void failureIsLoggedWithItsStackTrace_data()
    {
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("code");
        QTest::newRow("application error")
            << false << u"[RequestHandlerScreen] Application error: MAX_URI_LENGTH_EXCEEDED (700007)"_s
            << u" 700007"_s;
        QTest::newRow("unknown error") << true
                                       << u"[RequestHandlerScreen] Unknown error: UNKNOWN_ERROR (799999): "
                                          u"The transaction screen could not be built"_s
                                       << u" 799999"_s;
    }

    void failureIsLoggedWithItsStackTrace()
    {
        QFETCH(bool, unknown);
        QFETCH(QString, record);
        QFETCH(QString, code);
        QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        if (!unknown)
            link += u"&pad="_s + QString(2100, u'x');
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const LogCapture log;
        auto *screen = new RequestHandlerScreen(
            QUrl(link), unknown ? std::make_unique<FailingTransactionUi>(&window) : nullptr);
        ScreenOutcome outcome;
        pushScreen(window.navigator(), screen, outcome);

        KyvDialog *dialog = waitForTopRoute<KyvDialog>(window.navigator(), 20000);
        QVERIFY(dialog);
        const QString message = dialog->messageLabel()->text();
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!outcome->has_value());
        QVERIFY2(message.endsWith(code), qPrintable(message));
        const QStringList errors = log.records(u"ERROR"_s);
        QVERIFY2(errors.filter(u"[RequestHandlerScreen] "_s) == QStringList{record},
                 qPrintable(errors.join(u'\n')));
        QVERIFY(log.hasStackTraceAfter(record));
    }

    // A request that the user leaves at the transaction screen ends as cancelled: the screen closes with
    // false.
    void cancelledRequestClosesWithFalse()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *screen = new RequestHandlerScreen(QUrl(SimEngine::requestLink(u"nordbank"_s, u"login"_s)),
                                                std::make_unique<LeavingTransactionUi>(&window));
        ScreenOutcome outcome;
        pushScreen(window.navigator(), screen, outcome);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
        QVERIFY(outcome->has_value());
        QCOMPARE((*outcome)->toBool(), false);
        QVERIFY(awaitTask(KyvDatabase::instance().getActivities()).isEmpty());
    }

    void lockWarningDuringARegistration_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("press"); // "leave": Skip or Cancel; "configure": Configure now
        QTest::addColumn<bool>("enforced");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("not enforced, skip") << u"civitas"_s << u"leave"_s << false << true;
        QTest::newRow("not enforced, configure now") << u"civitas"_s << u"configure"_s << false << true;
        QTest::newRow("enforced, but not on Android") << u"lenient-bank"_s << u"leave"_s << false << true;
        QTest::newRow("enforced, cancel") << u"nordbank"_s << u"leave"_s << true << false;
        QTest::newRow("enforced, configure now") << u"nordbank"_s << u"configure"_s << true << true;
    }

    // A phone without screen lock warns before a registration. A service that does not enforce the lock
    // gets the warning with Skip and without a note, and the request goes on whatever the user presses; one
    // that enforces it names itself in the note and offers Cancel, which ends the request as cancelled.
    void lockWarningDuringARegistration()
    {
        QFETCH(QString, service);
        QFETCH(QString, press);
        QFETCH(bool, enforced);
        QFETCH(bool, goesOn);
        // Nordbank's lock rule, lifted for Android alone.
        nlohmann::ordered_json lenient{
            {"id", "lenient-bank"}, {"extends", "nordbank"}, {"host", "lenient.example"}};
        lenient["customization"]["enforceScreenlockAndroid"] = "false";
        SimEngine::useScenario({{"services", nlohmann::ordered_json::array({lenient})}});
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = false;
        UtilsChannel::instance().setHost(host);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int reached = 0;
        auto *screen =
            new RequestHandlerScreen(QUrl(SimEngine::requestLink(service, u"register"_s)),
                                     std::make_unique<LeavingTransactionUi>(window.navigator(), &reached));
        ScreenOutcome outcome;
        pushScreen(window.navigator(), screen, outcome);

        auto *warning = waitForTopRoute<DeviceLockWarningScreen>(window.navigator(), 20000);
        QVERIFY(warning);
        QCOMPARE(warning->showsCancelButton(), enforced);
        QCOMPARE(warning->leaveButton()->text(), enforced ? u"Cancel"_s : u"Skip"_s);
        if (enforced) {
            QVERIFY(warning->additionalNoteLabel());
            QCOMPARE(warning->additionalNoteLabel()->text(),
                     u"A screen lock is mandatory for the service Nordbank Online. Please set one up now to "
                     u"continue."_s);
        } else {
            QVERIFY(!warning->additionalNoteLabel());
        }
        // The back action does not end the request.
        warning->onBack();
        QVERIFY(!warning->isClosed());
        QTest::mouseClick(press == u"leave" ? warning->leaveButton() : warning->configureButton(),
                          Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
        QCOMPARE(reached, goesOn ? 1 : 0);
        QVERIFY(outcome->has_value());
        QCOMPARE((*outcome)->toBool(), false); // cancelled, at the warning or at the transaction screen
        QCOMPARE(host->calls.count(u"openLockscreenSettings"_s), press == u"configure" ? 1 : 0);
        const QStringList calls = SimEngine::journalCalls();
        QVERIFY(!calls.contains(u"processRequest"_s));
        QCOMPARE(calls.mid(calls.size() - 2), (QStringList{u"cancelRequest"_s, u"closeApi"_s}));
    }

    // While a retry of the connectivity check runs the request screen shows its waiting animation, and a
    // retry that fails at once keeps it shown for a moment, so that the user sees the retry happen before
    // the dialog comes back. Cancel then ends the request.
    void connectivityRetryShowsTheWaitingAnimation()
    {
        awaitTask(AppSettings::saveConnectivityCheck(true));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const LogCapture log;
        auto *screen = new RequestHandlerScreen(
            QUrl(SimEngine::requestLink(u"nordbank"_s, u"login"_s, u"login.nordbank.invalid"_s)));
        ScreenOutcome outcome;
        pushScreen(window.navigator(), screen, outcome);
        auto *animation = screen->findChild<LoadingAnimationWidget *>(u"requestLoadingAnimation"_s);
        QVERIFY(animation);

        NoConnectionDialog *dialog = waitForTopRoute<NoConnectionDialog>(window.navigator());
        QVERIFY(dialog);
        // What the window shows from the retry on: each change of the routes, when, and whether the
        // waiting animation runs then.
        struct Change
        {
            qint64 at;
            QPointer<Route> top;
            bool animating;
        };
        QList<Change> changes;
        QElapsedTimer retry;
        connect(window.navigator(), &Navigator::routesChanged, this, [&] {
            changes << Change{retry.elapsed(), window.navigator()->topRoute(),
                              animation->isVisible() && animation->isRunning()};
        });
        retry.start();
        QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(changes.size() >= 2);
        disconnect(window.navigator(), &Navigator::routesChanged, this, nullptr);
        // The dialog goes, the request screen and its animation show, and the dialog comes back only
        // after the moment.
        QCOMPARE(changes[0].top.data(), screen);
        QVERIFY(changes[0].animating);
        dialog = qobject_cast<NoConnectionDialog *>(changes[1].top.data());
        QVERIFY(dialog);
        QVERIFY2(changes[1].at >= ScreenRequestUi::minimumRetryWaitMs,
                 qPrintable(QString::number(changes[1].at)));
        QVERIFY(log.records(u"DEBUG"_s)
                    .contains(u"[ConnectivityChecker] Connectivity check retry: login.nordbank.invalid"_s));
        QVERIFY(!outcome.has_value());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(outcome->value_or(QVariant()).toBool(), false);
        QVERIFY(SimEngine::journalCalls().isEmpty());
    }

    // The request screen is gone (its window closed) while the engine opens the request, which then fails:
    // the engine is closed and the link's pending transaction removed all the same.
    void screenGoneBeforeAFailure()
    {
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        awaitTask(KyvDatabase::instance().insertPendingTransaction(PendingTransaction(link, 1)));
        SimEngine::useScenario(nlohmann::ordered_json{
            {"errors", nlohmann::ordered_json::array({{{"at", "initRequest"}, {"code", 630000}}})}});
        auto *screen = new RequestHandlerScreen(QUrl(link));
        screen->setPendingTransactionUri(link);
        closeTheWindowOnceTheRequestBegan(screen);
        QVERIFY(SimEngine::journalCalls().contains(u"initRequest"_s));
        QTRY_VERIFY(awaitTask(KyvDatabase::instance().getPendingTransactions()).isEmpty());
    }

    // The window goes away (and the request screen with it) while the engine still answers the request's
    // first call: the request ends by itself, cancelled and with the engine closed, and touches nothing
    // that is gone.
    void screenGoneDuringTheRequest()
    {
        closeTheWindowOnceTheRequestBegan(
            new RequestHandlerScreen(QUrl(SimEngine::requestLink(u"nordbank"_s, u"login"_s))));
        QVERIFY(SimEngine::journalCalls().contains(u"cancelRequest"_s));
    }

private:
    // Shows `screen` in a window of its own and closes the window (and the screen with it) once the
    // request has begun, while its first engine call waits for the engine's lock; then waits until the
    // engine was closed last.
    static void closeTheWindowOnceTheRequestBegan(RequestHandlerScreen *screen)
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Written when the window closes the screen: it outlives the window.
        ScreenOutcome outcome;
        {
            const EngineLock engineLock;
            const LogCapture log;
            pushScreen(window->navigator(), screen, outcome);
            QTRY_VERIFY(log.records().join(u'\n').contains(u"Handle request: "_s));
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            !SimEngine::journalCalls().isEmpty() && SimEngine::journalCalls().last() == u"closeApi"_s, 30000);
    }
};

KYV_TEST_MAIN(TestRequestHandlerScreen)
#include "test_request_handler_screen.moc"
