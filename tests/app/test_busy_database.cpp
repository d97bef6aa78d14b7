// Another program holds the database file in an exclusive transaction while the client starts for a
// request: the start-up's read-ahead and its own opening wait for that program once in all, not once each;
// then the start-up goes on without the database, and the request ends in the failure dialog.
#include "app/kyv_client_application.h"
#include "app/startup_prefetch.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// Another program with the file open: holds it in an exclusive transaction from "held" on until a line
// arrives on its input (or the input closes).
const QString holdingProgram = uR"(import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
sys.stdin.readline()
db.execute("COMMIT")
)"_s;
} // namespace

class TestBusyDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
        awaitTask(AppSettings::saveFirstUsage());
        // Short, so that a second wait would not make the test slow; the count of waits is what it checks.
        KyvDatabase::setBusyTimeoutForTesting(300);
    }

    void cleanupTestCase() { KyvDatabase::setBusyTimeoutForTesting(KyvDatabase::busyTimeoutMs); }

    void startUpWaitsOnceForADatabaseHeldByAnotherProgram()
    {
        KyvDatabaseFixture::openNewDatabase();
        KyvDatabase::instance().closeDatabaseForTesting();
        QProcess holder;
        holder.start(u"/usr/bin/python3"_s, {u"-c"_s, holdingProgram, KyvDatabaseFixture::databasePath()});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 30'000);
        QCOMPARE(holder.readLine(), QByteArray("held\n"));

        LogCapture log;
        {
            // As main() begins it: the read-ahead opens the database while the application is built.
            std::optional<StartupPrefetch> prefetch;
            prefetch.emplace();
            KYVClientApplication client({SimEngine::requestLink(u"nordbank"_s, u"authenticate"_s)});
            client.run();
            prefetch.reset();
            auto *dialog = waitForTopRoute<KyvDialog>(client.window()->navigator(), 30'000);
            QVERIFY(dialog);
            QVERIFY2(dialog->messageLabel()->text().endsWith(u" 799999"_s),
                     qPrintable(dialog->messageLabel()->text()));
        }
        holder.write("\n");
        QVERIFY(holder.waitForFinished(30'000));
        QCOMPARE(holder.exitCode(), 0);

        QCOMPARE(log.records(u"WARNING"_s)
                     .filter(u"[SqliteDatabase] Another program holds the database file; gave up waiting "_s)
                     .size(),
                 1);
        const QStringList errors = log.records(u"ERROR"_s);
        QCOMPARE(errors
                     .filter(u"[KyvDatabase] Error while opening database: SqliteException(5): "
                             u"database is locked"_s)
                     .size(),
                 1);
        QCOMPARE(errors.filter(u"[_HomePageState] Error while initializing database: "_s).size(), 1);
    }
};

KYV_TEST_MAIN(TestBusyDatabase)
#include "test_busy_database.moc"
