// The activity history: entries grouped by their local day (this process runs in a time zone 5:30 ahead
// of UTC, so a local day differs from the UTC one), the titles and lines of an entry, the service's name
// from the database, from the stored engine configuration or neither, clearing after asking, the waiting
// animation while the database is held by another process, and the screen as the drawer opens it.

#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/home_window.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/activity_history_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Activity)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// A process 5:30 ahead of UTC, without daylight saving time.
constexpr auto timeZone = "<+0530>-05:30";
constexpr int offsetSeconds = 5 * 3600 + 30 * 60;
const auto key = u"USB Crypto Key (a91f3...07c2d)"_s;

qint64 local(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 12, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

qint64 utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 12, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

Activity activity(qint64 date, std::optional<QString> serviceId = u"nordbank"_s,
                  std::optional<QString> useCase = u"authenticate"_s, int exitCode = 0,
                  std::optional<QString> accountId = u"anna.berg"_s, std::optional<QString> tokenInfo = key)
{
    return Activity(date, std::move(serviceId), std::move(useCase), std::move(accountId),
                    std::move(tokenInfo), u"engine log"_s, exitCode);
}

void record(const QList<Activity> &activities)
{
    for (const Activity &entry : activities)
        awaitTask(KyvDatabase::instance().insertActivity(entry));
}

QStringList titles(const QList<CollapsibleSection *> &sections)
{
    QStringList shown;
    for (const CollapsibleSection *section : sections)
        shown << section->title();
    return shown;
}

// The lines of an entry row, top first.
QStringList lines(const CollapsibleSection *entry)
{
    QStringList shown;
    for (const QLabel *label : entry->contentArea()->findChildren<QLabel *>())
        shown << label->text();
    return shown;
}

// The records of one level that the logger `name` wrote.
QStringList recordsOf(const LogCapture &log, const QString &level, const QString &name)
{
    QStringList found;
    for (const QString &record : log.records(level)) {
        if (record.startsWith(u'[' + name + u']'))
            found << record;
    }
    return found;
}

// Another process holds the database file for as long as this lives: the client's reads wait.
class DatabaseHeld
{
public:
    DatabaseHeld() : _file(SqliteDatabase::open(KyvDatabaseFixture::databasePath(), 1000))
    {
        _file->execute(u"BEGIN EXCLUSIVE"_s);
    }
    ~DatabaseHeld() { _file->execute(u"COMMIT"_s); }

private:
    std::unique_ptr<SqliteDatabase> _file;
};
} // namespace

class TestActivityHistoryScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    ScreenOutcome _outcome;

    ActivityHistoryScreen *push(ActivityHistoryScreen *screen)
    {
        pushScreen(_window->navigator(), screen, _outcome);
        return screen;
    }

    // Shows the screen and waits until its entries are read and every service's name is looked up.
    ActivityHistoryScreen *openScreen(std::optional<QString> encodedConfig = std::nullopt)
    {
        ActivityHistoryScreen *screen = push(new ActivityHistoryScreen(nullptr, std::move(encodedConfig)));
        if (!QTest::qWaitFor([&] { return !screen->isLoading(); }, 30'000))
            return nullptr;
        KyvDatabase::instance().waitUntilIdleForTesting();
        QCoreApplication::sendPostedEvents();
        return screen;
    }

    // The only entry shown.
    static CollapsibleSection *onlyEntry(const ActivityHistoryScreen &screen)
    {
        const QList<CollapsibleSection *> days = screen.daySections();
        if (days.size() != 1 || ActivityHistoryScreen::entryRows(days.first()).size() != 1)
            return nullptr;
        return ActivityHistoryScreen::entryRows(days.first()).first();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QDateTime(QDate(2025, 12, 1), QTime(12, 0)).offsetFromUtc(), offsetSeconds);
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
    }

    void init()
    {
        KyvDatabaseFixture::openNewDatabase();
        QVERIFY(showTestWindow(_window));
    }

    void cleanup() { closeTestWindow(_window); }

    void cleanupTestCase()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KyvDatabaseFixture::removeDatabaseFiles();
    }

    // Newest first, one group per local day: 23:59 and 00:01 on consecutive days fall apart, and so do two
    // entries 20 minutes apart on one UTC day that straddle the local midnight. Every group and entry
    // starts closed; an entry opens with the keyboard.
    void dayGroups()
    {
        record({activity(local(3, 23, 59)), activity(local(4, 0, 1)), activity(utc(5, 18, 20)),
                activity(utc(5, 18, 40)), activity(local(6, 9, 0))});
        ActivityHistoryScreen *screen = openScreen();
        QVERIFY(screen);
        const QList<CollapsibleSection *> days = screen->daySections();
        QCOMPARE(titles(days),
                 (QStringList{u"06.12.2025"_s, u"05.12.2025"_s, u"04.12.2025"_s, u"03.12.2025"_s}));
        QList<int> sizes;
        for (CollapsibleSection *day : days) {
            QVERIFY(!day->isExpanded());
            sizes << int(ActivityHistoryScreen::entryRows(day).size());
        }
        QCOMPARE(sizes, (QList<int>{2, 1, 1, 1}));

        const QList<CollapsibleSection *> latest = ActivityHistoryScreen::entryRows(days.first());
        QCOMPARE(lines(latest[0]).first(), u"Time: 09:00:00"_s);
        QCOMPARE(lines(latest[1]).first(), u"Time: 00:10:00"_s);
        QCOMPARE(lines(ActivityHistoryScreen::entryRows(days[1]).first()).first(), u"Time: 23:50:00"_s);

        days.first()->header()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(days.first()->header(), Qt::Key_Return);
        QVERIFY(days.first()->isExpanded());
        QVERIFY(!latest[0]->isExpanded());
        QVERIFY(!latest[0]->contentArea()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), latest[0]->header());
        QTest::keyClick(latest[0]->header(), Qt::Key_Return);
        QVERIFY(latest[0]->contentArea()->isVisible());
    }

    // The title names what was done and, for a request, where; the avatar tells success from failure; the
    // lines give what the entry holds.
    void entry_data()
    {
        QTest::addColumn<Activity>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("errors");
        const qint64 date = local(4, 9, 7);
        const QString time = u"Time: 09:07:00"_s;
        const QString account = u"User ID: anna.berg"_s;
        const QString accessKey = u"Access key: "_s + key;
        const QString check = u"assets/icons/check.svg"_s;
        const QString cancel = u"assets/icons/cancel.svg"_s;
        QTest::newRow("succeeded") << activity(date) << u"Authentication at Nordbank Online"_s << check
                                   << QStringList{time, account, accessKey} << QStringList{};
        QTest::newRow("failed") << activity(date, u"nordbank"_s, u"authorize"_s, 640004)
                                << u"Authorization at Nordbank Online"_s << cancel
                                << QStringList{time, account, accessKey, u"Error code: 640004"_s}
                                << QStringList{};
        QTest::newRow("registration with secrets")
            << activity(date, u"nordbank"_s, u"registerWithSecrets"_s, 0, std::nullopt, std::nullopt)
            << u"Registration at Nordbank Online"_s << check << QStringList{time} << QStringList{};
        QTest::newRow("key deleted") << activity(date, std::nullopt, u"deleteToken"_s, 0, std::nullopt)
                                     << u"Deleted access key"_s << check << QStringList{time, accessKey}
                                     << QStringList{};
        QTest::newRow("key deletion failed")
            << activity(date, std::nullopt, u"deleteToken"_s, 650003, std::nullopt) << u"Deleted access key"_s
            << cancel << QStringList{time, accessKey, u"Error code: 650003"_s} << QStringList{};
        QTest::newRow("PIN reset") << activity(date, std::nullopt, u"TO_RESETPIN"_s, 0, std::nullopt)
                                   << u"Reset PIN"_s << check << QStringList{time, accessKey}
                                   << QStringList{};
        QTest::newRow("old use case text")
            << activity(date, u"nordbank"_s, u"Authenticate"_s) << u"Authenticate at Nordbank Online"_s
            << check << QStringList{time, account, accessKey}
            << QStringList{u"[AppLocalizations] Unknown useCase: Authenticate"_s};
        QTest::newRow("no use case") << activity(date, u"nordbank"_s, std::nullopt)
                                     << u"Unknown action at Nordbank Online"_s << check
                                     << QStringList{time, account, accessKey} << QStringList{};
    }

    void entry()
    {
        QFETCH(Activity, entry);
        QFETCH(QString, title);
        QFETCH(QString, avatar);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, errors);
        awaitTask(
            KyvDatabase::instance().insertOrUpdateService(Service(u"nordbank"_s, u"Nordbank Online"_s)));
        record({entry});
        const LogCapture log;
        ActivityHistoryScreen *screen = openScreen();
        QVERIFY(screen);
        CollapsibleSection *row = onlyEntry(*screen);
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->header()->accessibleName(), title);
        QCOMPARE(row->avatar(), avatar);
        QCOMPARE(row->header()->accessibleDescription(),
                 lines.last().startsWith(u"Error code"_s) ? lines.last() : QString());
        QCOMPARE(::lines(row), lines);
        QCOMPARE(recordsOf(log, u"ERROR"_s, u"AppLocalizations"_s), errors);
    }

    // The service's name: from the database; for a service the database no longer holds, from the stored
    // engine configuration; with no configuration "unknown service"; when the configuration does not name
    // it (or cannot be read), its identifier.
    void serviceName_data()
    {
        QTest::addColumn<std::optional<QString>>("serviceId");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<std::optional<QString>>("config");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("debug");
        const std::optional<QString> civitas = u"civitas"_s;
        const std::optional<QString> none;
        const QString notInDatabase =
            u"[ActivityHistoryScreen] Could not find service with ID civitas in database."_s;
        const QString notInConfig =
            u"[ActivityHistoryScreen] Could not find service with ID civitas in encodedConfig."_s;
        const std::optional<QString> named =
            uR"({"server": {"civitas": {"name": "Civitas Bürgerportal"}}})"_s;
        QTest::newRow("database") << civitas << true << named << u"Authentication at Civitas Portal"_s
                                  << QStringList{};
        QTest::newRow("configuration")
            << civitas << false << named << u"Authentication at Civitas Bürgerportal"_s
            << QStringList{notInDatabase};
        QTest::newRow("no configuration")
            << civitas << false << none << u"Authentication at unknown service"_s
            << QStringList{notInDatabase};
        QTest::newRow("other services only")
            << civitas << false
            << std::optional<QString>(uR"({"server": {"nordbank": {"name": "Nordbank"}}})"_s)
            << u"Authentication at civitas"_s << QStringList{notInDatabase, notInConfig};
        QTest::newRow("name not a text")
            << civitas << false << std::optional<QString>(uR"({"server": {"civitas": {"name": 7}}})"_s)
            << u"Authentication at civitas"_s << QStringList{notInDatabase, notInConfig};
        QTest::newRow("configuration not JSON")
            << civitas << false << std::optional<QString>(uR"({"server": {"civitas": )"_s)
            << u"Authentication at civitas"_s << QStringList{notInDatabase, notInConfig};
        QTest::newRow("configuration a list")
            << civitas << false << std::optional<QString>(u"[1, 2]"_s) << u"Authentication at civitas"_s
            << QStringList{notInDatabase, notInConfig};
        QTest::newRow("no service") << none << false << named << u"Authentication at unknown service"_s
                                    << QStringList{};
    }

    void serviceName()
    {
        QFETCH(std::optional<QString>, serviceId);
        QFETCH(bool, stored);
        QFETCH(std::optional<QString>, config);
        QFETCH(QString, title);
        QFETCH(QStringList, debug);
        if (stored)
            awaitTask(
                KyvDatabase::instance().insertOrUpdateService(Service(u"civitas"_s, u"Civitas Portal"_s)));
        record({activity(local(4, 9, 7), serviceId)});
        const LogCapture log;
        ActivityHistoryScreen *screen = openScreen(config);
        QVERIFY(screen);
        CollapsibleSection *row = onlyEntry(*screen);
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QStringList lookups = recordsOf(log, u"DEBUG"_s, u"ActivityHistoryScreen"_s);
        lookups.removeIf([](const QString &line) { return line.contains(u"] Activity history shown: "_s); });
        QCOMPARE(lookups, debug);
    }

    // The delete symbol asks first. Confirmed, the history is cleared and the screen stays, empty;
    // cancelled, nothing changes.
    void clearing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void clearing()
    {
        QFETCH(bool, confirm);
        record({activity(local(3, 10, 0)), activity(local(4, 10, 0))});
        ActivityHistoryScreen *screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(screen->daySections().size(), 2);
        QCOMPARE(screen->deleteButton()->accessibleName(), u"Delete activity history?"_s);
        QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
        ConfirmationDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<ConfirmationDialog *>(_window->navigator()->topRoute())));
        QVERIFY(dialog->findChild<QLabel *>() &&
                dialog->findChild<QLabel *>()->text() == u"Delete activity history?"_s);
        QSignalSpy loaded(screen, &ActivityHistoryScreen::activitiesLoaded);
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(_window->navigator()->topRoute(), screen);
        if (confirm)
            QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(!_outcome);
        QCOMPARE(screen->daySections().size(), confirm ? 0 : 2);
        QCOMPARE(awaitTask(KyvDatabase::instance().getActivities()).size(), confirm ? 0 : 2);
    }

    // While another process holds the database the waiting animation stands in for the list; then the
    // entries show.
    void waitingAnimationWhileReading()
    {
        record({activity(local(4, 10, 0))});
        ActivityHistoryScreen *screen = nullptr;
        {
            const DatabaseHeld held;
            screen = push(new ActivityHistoryScreen(nullptr, std::nullopt));
            QTRY_VERIFY(screen->loadingAnimation()->isVisible());
            QVERIFY(screen->isLoading());
            QVERIFY(screen->daySections().isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 30'000);
        QVERIFY(!screen->loadingAnimation()->isVisible());
        QCOMPARE(screen->daySections().size(), 1);
    }

    // A database that cannot be read shows an empty history, and says why in the log.
    void unreadableDatabase()
    {
        KyvDatabaseFixture::removeDatabaseFiles();
        const LogCapture log;
        ActivityHistoryScreen *screen = openScreen();
        QVERIFY(screen);
        QVERIFY(screen->daySections().isEmpty());
        QVERIFY(
            log.text().contains(u"[ERROR] [ActivityHistoryScreen] Unable to read the activity history: "_s));
    }

    // From the drawer: the stored engine configuration names a service the database no longer holds; the
    // back action goes home.
    void openedFromTheDrawer()
    {
        _window.reset();
        awaitTask(AppSettings::saveEncodedConfig(
            uR"({"server": {"civitas": {"name": "Civitas Bürgerportal"}}})"_s));
        record({activity(local(4, 9, 7), u"civitas"_s)});
        HomeWindow w;
        w.goTo(MaterialDrawer::Target::ActivityHistoryScreen);
        ActivityHistoryScreen *screen = nullptr;
        QTRY_VERIFY((screen = qobject_cast<ActivityHistoryScreen *>(w.navigator()->currentPage())));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 30'000);
        QCOMPARE(screen->drawer(), w.drawer());
        QTRY_COMPARE(onlyEntry(*screen)->title(), u"Authentication at Civitas Bürgerportal"_s);
        QVERIFY(w.navigator()->back());
        QTRY_COMPARE(w.navigator()->currentPage(), w.home);
        QCOMPARE(w.drawer()->currentScreen(), MaterialDrawer::Target::HomeScreen);
    }
};

int main(int argc, char *argv[])
{
    // Before anything reads the local time.
    qputenv("TZ", timeZone);
    tzset();
    QApplication app(argc, argv);
    TestActivityHistoryScreen test;
    const int failures = QTest::qExec(&test, argc, argv);
    checkLeaksBeforeExit();
    return failures;
}

#include "test_activity_history_screen.moc"
