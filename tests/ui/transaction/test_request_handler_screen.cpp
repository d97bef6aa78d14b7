#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/engine_lock.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/screen_request_ui.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/settings/app_settings.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// The request's own screens and dialogs, with a transaction screen that the user leaves at once.
class LeavingTransactionUi : public ScreenRequestUi
{
public:
    using ScreenRequestUi::ScreenRequestUi;

    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData) override
    {
        co_return TransactionResult{.confirmed = false};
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

    // The window goes away (and the request screen with it) while the engine still answers the request's
    // first call: the request ends by itself, cancelled and with the engine closed, and touches nothing
    // that is gone.
    void screenGoneDuringTheRequest()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Written when the window closes the screen: it outlives the window.
        ScreenOutcome outcome;
        {
            const EngineLock engineLock;
            const LogCapture log;
            auto *screen = new RequestHandlerScreen(QUrl(SimEngine::requestLink(u"nordbank"_s, u"login"_s)));
            pushScreen(window->navigator(), screen, outcome);
            // The request has begun: its first engine call waits for the lock.
            QTRY_VERIFY(log.records().join(u'\n').contains(u"Handle request: "_s));
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            !SimEngine::journalCalls().isEmpty() && SimEngine::journalCalls().last() == u"closeApi"_s, 30000);
        QVERIFY(SimEngine::journalCalls().contains(u"cancelRequest"_s));
    }
};

QTEST_MAIN(TestRequestHandlerScreen)
#include "test_request_handler_screen.moc"
