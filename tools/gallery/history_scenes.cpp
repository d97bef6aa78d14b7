#include "history_scenes.h"

#include "gallery_steps.h"

#include "model/database/kyv_database.h"
#include "ui/main_window.h"
#include "ui/screens/activity_history_screen.h"
#include "ui/widgets/collapsible_section.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
qint64 at(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 12, day), QTime(hour, minute, 12)).toMSecsSinceEpoch();
}

// Nordbank is stored in the database; Civitas was removed from it and is named by the stored engine
// configuration.
void recordActivities()
{
    KyvDatabase &database = KyvDatabase::instance();
    QCoro::waitFor(database.deleteAllActivities());
    QCoro::waitFor(database.insertOrUpdateService(Service(u"nordbank"_s, u"Nordbank Online"_s)));
    const QString key = u"USB Crypto Key (a91f3...07c2d)"_s;
    const QList<Activity> activities{
        Activity(at(3, 18, 40), u"nordbank"_s, u"register"_s, u"anna.berg"_s, key, u""_s, 0),
        Activity(at(3, 18, 52), std::nullopt, u"TO_CHANGEPIN"_s, std::nullopt, key, u""_s, 0),
        Activity(at(4, 9, 5), u"civitas"_s, u"authenticate"_s, u"a.berg@civitas"_s, key, u""_s, 0),
        Activity(at(4, 9, 7), u"nordbank"_s, u"authorize"_s, u"anna.berg"_s, key, u""_s, 640004),
        Activity(at(4, 11, 30), std::nullopt, u"deleteToken"_s, std::nullopt,
                 u"Soft-Token Plus (soft-...-0001)"_s, u""_s, 0),
    };
    for (const Activity &activity : activities)
        QCoro::waitFor(database.insertActivity(activity));
}

const QString config = uR"({"server": {"civitas": {"name": "Civitas Bürgerportal"}}})"_s;

ActivityHistoryScreen *showHistory(MainWindow &w)
{
    recordActivities();
    auto *screen = new ActivityHistoryScreen(nullptr, config);
    showScreen(w, screen);
    spinUntil([screen] { return !screen->isLoading(); });
    return screen;
}
} // namespace

QList<GalleryScene> historyScenes()
{
    return {
        {u"history"_s,
         [](MainWindow &w, bool) {
             showHistory(w);
         }},
        // The newest day open, and its failed entry.
        {u"history_open"_s,
         [](MainWindow &w, bool) {
             ActivityHistoryScreen *screen = showHistory(w);
             const QList<CollapsibleSection *> days = screen->daySections();
             if (days.isEmpty())
                 return;
             days.first()->setExpanded(true);
             const QList<CollapsibleSection *> entries = ActivityHistoryScreen::entryRows(days.first());
             if (entries.size() > 1)
                 entries[1]->setExpanded(true);
         }},
    };
}
