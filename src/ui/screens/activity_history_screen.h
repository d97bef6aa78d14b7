#pragma once

#include "base/guarded_task.h"
#include "model/activity.h"
#include "ui/screens/top_level_screen.h"
#include "utils/localized_text.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class CollapsibleSection;
class KyvIconButton;
class LoadingAnimationWidget;
class QStackedWidget;
class QVBoxLayout;

// The activity history: the recorded requests and key operations, newest first, grouped by their local
// day into sections that start closed. Each entry is a row that opens to show its time, account, key
// and error code; its title names what was done and, for requests, at which service. The delete symbol
// in the title bar clears the history after asking. The entries are read when the screen is made.
class ActivityHistoryScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    // `encodedConfig`: the engine's configuration as stored (absent before the first request); it names
    // the services that the database no longer holds.
    ActivityHistoryScreen(MaterialDrawer *drawer, std::optional<QString> encodedConfig,
                          QWidget *parent = nullptr);
    // The screen as the drawer opens it: it reads the stored configuration itself, before the entries.
    static ActivityHistoryScreen *withStoredConfig(MaterialDrawer *drawer);

    bool isLoading() const { return _loading; }
    // Shown instead of the list while the entries are read.
    LoadingAnimationWidget *loadingAnimation() const { return _loadingAnimation; }
    KyvIconButton *deleteButton() const { return _deleteButton; }
    // The entries as read, newest first.
    const QList<Activity> &activities() const { return _activities; }
    const std::optional<QString> &encodedConfig() const { return _encodedConfig; }
    // The day groups shown, newest first.
    QList<CollapsibleSection *> daySections() const;
    // The entry rows of a day group, in list order.
    static QList<CollapsibleSection *> entryRows(const CollapsibleSection *day);

    // Reads the entries again.
    void reloadActivities();

signals:
    // The entries were read and are shown.
    void activitiesLoaded();

private:
    ActivityHistoryScreen(MaterialDrawer *drawer, std::optional<QString> encodedConfig, bool loadStoredConfig,
                          QWidget *parent);

    void _loadActivities();
    void _generateHistory(const QList<Activity> &activities);
    CollapsibleSection *_generateDateRow(const QString &date, const QList<Activity> &rows);
    CollapsibleSection *_generateActivityRow(const Activity &activity);
    // The service's name: from the database, else from `encodedConfig`; nothing when neither has it.
    // The service's name (a fixed text, or the text for an unknown service); none when the entry's stand-in
    // stays.
    static QCoro::Task<std::optional<LocalizedText>> _getServiceName(std::optional<QString> serviceId,
                                                                     std::optional<QString> encodedConfig);
    GuardedTask<void> _load(int generation);
    // Names the service in an entry's title once its name is read, unless the entry is gone by then.
    static GuardedTask<void> _showServiceName(CollapsibleSection *row, std::optional<QString> serviceId,
                                              std::optional<QString> encodedConfig, LocalizedText standIn,
                                              std::function<LocalizedText(const LocalizedText &)> titled);
    GuardedTask<void> _deleteHistory();

    std::optional<QString> _encodedConfig;
    bool _loadStoredConfig;
    QList<Activity> _activities;
    bool _loading = false;
    int _generation = 0;
    QStackedWidget *_pages;
    LoadingAnimationWidget *_loadingAnimation;
    QWidget *_list;
    QVBoxLayout *_listLayout;
    KyvIconButton *_deleteButton;
};
