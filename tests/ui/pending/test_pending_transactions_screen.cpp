// The pending transactions screen: newest first with the service's name and the date, "No pending
// transactions" when there are none, read again when the application comes back to the front, cleared
// after asking, reached by the keyboard; a request started from the list that the user cancels stays
// listed only when the engine's cancel answer reports remaining retries.
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/exceptions/unknown_exception.h"
#include "platform/app_lifecycle.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_utils_host.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/pending_transactions_screen.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/pending_transaction_widget.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
using Json = nlohmann::ordered_json;

void store(const QString &uri, qint64 date)
{
    awaitTask(KyvDatabase::instance().insertPendingTransaction(PendingTransaction(uri, date)));
}

QStringList storedLinks()
{
    QStringList links;
    for (const PendingTransaction &pending : awaitTask(KyvDatabase::instance().getPendingTransactions()))
        links << pending.pendingTransactionUri;
    return links;
}

QStringList serviceLines(const PendingTransactionsScreen *screen)
{
    QStringList lines;
    for (const PendingTransactionWidget *entry : screen->entries())
        lines << entry->transactionAtServiceLine();
    return lines;
}
} // namespace

class TestPendingTransactionsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    PendingTransactionsScreen *_screen = nullptr;
    ScreenOutcome _outcome;

    bool openScreen()
    {
        _screen = new PendingTransactionsScreen(nullptr);
        pushScreen(_window->navigator(), _screen, _outcome);
        return QTest::qWaitFor([this] { return !_screen->isLoading() && _screen->isVisible(); });
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        QCoreApplication::setApplicationVersion(u"9.0.0"_s);
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        QVERIFY(showTestWindow(_window, QSize(412, 915)));
    }

    void cleanup()
    {
        closeTestWindow(_window);
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
    }

    // Newest first, each with its service (from the stored configuration) and its date; a link without
    // "p" is at an unknown service. Coming back to the front reads the list again.
    void listNewestFirstAndReloadOnResume()
    {
        awaitTask(AppSettings::saveEncodedConfig(
            QString::fromUtf8("{\"server\": {\"nordbank\": {\"name\": \"Nordbank Online\"}}}")));
        const QString nordbank = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        const qint64 older = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch();
        store(nordbank, older);
        store(u"s-kyv://request?x=1"_s, older + 60'000);
        QVERIFY(openScreen());

        QCOMPARE(serviceLines(_screen), (QStringList{u"Pending transaction at unknown service"_s,
                                                     u"Pending transaction at Nordbank Online"_s}));
        const PendingTransactionWidget *last = _screen->entries().last();
        QCOMPARE(last->dateLine(), u"Date: 04.03.2026, 05:06:07"_s);
        QCOMPARE(last->accessibleName(), last->transactionAtServiceLine());
        QVERIFY(!_screen->noPendingTransactionsLabel()->isVisible());

        // Stored while in the background: shown once the application is in front again.
        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        store(u"s-kyv://request?x=2"_s, older + 120'000);
        // A reading of the list would have been answered before this one, on the same database worker.
        awaitTask(KyvDatabase::instance().getPendingTransactions());
        QCOMPARE(_screen->entries().size(), 2);
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        QTRY_COMPARE(_screen->entries().size(), 3);
        QCOMPARE(_screen->entries().first()->pendingTransaction().pendingTransactionUri,
                 u"s-kyv://request?x=2"_s);
    }

    // The delete symbol asks first; only a yes clears the list.
    void deleteAfterConfirmation()
    {
        store(u"s-kyv://request?x=1"_s, 1);
        store(u"s-kyv://request?x=2"_s, 2);
        QVERIFY(openScreen());
        QCOMPARE(_screen->entries().size(), 2);
        for (const bool confirm : {false, true}) {
            _screen->deleteButton()->click();
            ConfirmationDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = _window->findChild<ConfirmationDialog *>()) && dialog->isVisible());
            QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!_window->findChild<ConfirmationDialog *>() ||
                        !_window->findChild<ConfirmationDialog *>()->isVisible());
            if (!confirm) {
                // Read after whatever the answer started on the same database worker.
                QCOMPARE(storedLinks().size(), 2);
            }
        }
        QTRY_VERIFY(_screen->noPendingTransactionsLabel()->isVisible());
        QCOMPARE(_screen->noPendingTransactionsLabel()->text(), u"No pending transactions"_s);
        QVERIFY(_screen->entries().isEmpty());
        QVERIFY(storedLinks().isEmpty());
    }

    void unreadableDatabase_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("repair");
        QTest::newRow("a row that cannot be read")
            << u"INSERT INTO pendingTransactions VALUES ('s-kyv://request?x=9', 'yesterday')"_s
            << u"DELETE FROM pendingTransactions WHERE pendingTransactionUri = 's-kyv://request?x=9'"_s;
        QTest::newRow("the table gone")
            << u"DROP TABLE pendingTransactions"_s
            << u"CREATE TABLE pendingTransactions (pendingTransactionUri TEXT PRIMARY KEY NOT NULL, "
               "pendingTransactionDate INTEGER NOT NULL)"_s;
    }

    // A database that cannot be read is no empty list: the failure dialog says so, over a blank page, once
    // however often the application comes back to the front meanwhile. Once it reads again, so does the
    // screen.
    void unreadableDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(QString, repair);
        const auto execute = [](const QString &sql) {
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            file->execute(sql);
        };
        execute(damage);
        const LogCapture log;
        const auto failures = [&log] {
            return log.records(u"ERROR"_s).filter(u"Unable to read the pending transactions: "_s).size();
        };
        QVERIFY(openScreen());
        KyvDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->titleLabel()->text(), ErrorTexts::getErrorTitle(UnknownException()));
        QCOMPARE(dialog->messageLabel()->text(), ErrorTexts::getErrorMessage(UnknownException()));
        QVERIFY(dialog->messageLabel()->text().endsWith(u" 799999"_s));
        QVERIFY(!_screen->noPendingTransactionsLabel()->isVisible());
        QVERIFY(_screen->entries().isEmpty());
        QCOMPARE(failures(), 1);

        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        QTRY_COMPARE(failures(), 2);
        QCOMPARE(_window->findChildren<KyvDialog *>().size(), 1);

        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<KyvDialog *>() || !_window->findChild<KyvDialog *>()->isVisible());
        execute(repair);
        store(u"s-kyv://request?x=1"_s, 1);
        AppLifecycle::current().setState(AppLifecycle::State::Paused);
        AppLifecycle::current().setState(AppLifecycle::State::Resumed);
        QTRY_COMPARE(_screen->entries().size(), 1);
        QCOMPARE(failures(), 2);
    }

    // A failure that the database reports before the screen is in its window is shown all the same, once it
    // is: the reading waits for the screen to be shown.
    void failureBeforeTheScreenIsShown()
    {
        {
            std::unique_ptr<SqliteDatabase> file =
                SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000);
            file->execute(u"DROP TABLE pendingTransactions"_s);
        }
        _screen = new PendingTransactionsScreen(nullptr);
        // The database's worker answers in order: whatever the new screen asked it is answered by now, and
        // what came of it has been handled.
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(KyvDatabase::instance().getPendingTransactions()));
        QCoreApplication::processEvents();
        pushScreen(_window->navigator(), _screen, _outcome);
        KyvDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->titleLabel()->text(), ErrorTexts::getErrorTitle(UnknownException()));
    }

    void cancelledFromTheList_data()
    {
        QTest::addColumn<bool>("remainingRetries");
        QTest::newRow("retries remain: kept") << true;
        QTest::newRow("no retries: removed") << false;
    }

    // A tap (here Enter on the focused entry) starts the request; once it is over the list is read again.
    void cancelledFromTheList()
    {
        QFETCH(bool, remainingRetries);
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = true;
        UtilsChannel::instance().setHost(host);
        if (remainingRetries)
            SimEngine::useScenario(Json::parse(R"({"errors": [{"at": "cancelRequest", "answer":
                {"success": true, "error": {"errorCode": 611028, "parameters": {"remainingRetries": true}}}}]})"));
        const QString link = SimEngine::requestLink(u"nordbank"_s, u"login"_s);
        store(link, 1);
        QVERIFY(openScreen());
        PendingTransactionWidget *entry = _screen->entries().value(0);
        QVERIFY(entry);
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Return);

        auto *request = waitForTopRoute<RequestHandlerScreen>(_window->navigator());
        QVERIFY(request);
        QCOMPARE(request->uri(), QUrl(link));
        auto *transaction = waitForTopRoute<TransactionScreen>(_window->navigator());
        QVERIFY(transaction);
        QTest::mouseClick(transaction->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(_window->navigator()->topRoute() == _screen, 20000);
        QTRY_COMPARE(_screen->entries().size(), remainingRetries ? 1 : 0);
        QCOMPARE(storedLinks().size(), remainingRetries ? 1 : 0);
        QCOMPARE(_screen->noPendingTransactionsLabel()->isVisible(), !remainingRetries);
    }
};

KYV_TEST_MAIN(TestPendingTransactionsScreen)
#include "test_pending_transactions_screen.moc"
