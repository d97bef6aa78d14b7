#include "ui/screens/activity_history_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "model/database/kyv_database.h"
#include "model/sdk/encoded_config.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

#include <QDateTime>
#include <QLabel>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ActivityHistoryScreen"_s);
    return l;
}

const auto dayName = u"activityDay"_s;
const auto entryName = u"activityEntry"_s;
// The entry rows' lines start below the title, past the avatar.
constexpr int lineIndent = 48;
constexpr int entryIndent = 8;

QDateTime localTimeOf(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime();
}

// Key deletions and key operations name no service.
bool namesService(const std::optional<QString> &useCase)
{
    return !useCase ||
           (*useCase != u"deleteToken"_s && *useCase != u"TO_CHANGEPIN"_s && *useCase != u"TO_RESETPIN"_s);
}

QLabel *line(const LocalizedText &label, const QString &value, const QString &objectName, bool dark)
{
    auto *text = new QLabel;
    LanguageBinding::setText(text, [label, value] { return label.text() + u": "_s + value; });
    text->setObjectName(objectName);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Styles::tiny(dark).applyTo(text);
    return text;
}

QWidget *divider()
{
    auto *rule = new QWidget;
    rule->setObjectName(u"activityDayDivider"_s);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, KyvColors::color(KyvColors::lightGrey));
    rule->setPalette(palette);
    return rule;
}
} // namespace

ActivityHistoryScreen::ActivityHistoryScreen(MaterialDrawer *drawer, std::optional<QString> encodedConfig,
                                             QWidget *parent)
    : ActivityHistoryScreen(drawer, std::move(encodedConfig), false, parent)
{}

ActivityHistoryScreen *ActivityHistoryScreen::withStoredConfig(MaterialDrawer *drawer)
{
    return new ActivityHistoryScreen(drawer, std::nullopt, true, nullptr);
}

ActivityHistoryScreen::ActivityHistoryScreen(MaterialDrawer *drawer, std::optional<QString> encodedConfig,
                                             bool loadStoredConfig, QWidget *parent)
    : TopLevelScreen(drawer, &AppLocalizations::activity_history, darkModeOn(), parent)
    , _encodedConfig(std::move(encodedConfig))
    , _loadStoredConfig(loadStoredConfig)
{
    setObjectName(u"activityHistoryScreen"_s);

    _deleteButton =
        new KyvIconButton(u"assets/icons/delete.svg"_s, &AppLocalizations::delete_activity_history,
                          frame()->titleBar()->foregroundColor(), [this] {
                              startDetached(_deleteHistory(), logger(), u"Deleting the activity history"_s);
                          });
    _deleteButton->setObjectName(u"activityHistoryDeleteButton"_s);
    _deleteButton->setPictureSize(30);
    frame()->titleBar()->addAction(_deleteButton);

    _pages = new QStackedWidget;
    _loadingAnimation = new LoadingAnimationWidget;
    _loadingAnimation->setObjectName(u"activityHistoryLoadingAnimation"_s);
    _pages->addWidget(_loadingAnimation);
    _list = new QWidget;
    _list->setObjectName(u"activityHistoryList"_s);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(20, 10, 20, 10);
    _listLayout->setSpacing(0);
    _listLayout->addStretch(1);
    _pages->addWidget(new ScrollViewWithIndicators(_list));
    frame()->setContent(_pages);
    _loadActivities();
}

void ActivityHistoryScreen::reloadActivities()
{
    _loadActivities();
}

void ActivityHistoryScreen::_loadActivities()
{
    _loading = true;
    _pages->setCurrentWidget(_loadingAnimation);
    const int generation = ++_generation;
    startDetached(_load(generation), logger(), u"Reading the activity history"_s);
}

GuardedTask<void> ActivityHistoryScreen::_load(int generation)
{
    if (_loadStoredConfig) {
        _encodedConfig = co_await AppSettings::loadEncodedConfig();
        _loadStoredConfig = false;
    }
    QList<Activity> activities;
    try {
        activities = co_await KyvDatabase::instance().getActivities(true);
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the activity history: "_s + QString::fromUtf8(e.what()));
    }
    // A later reading supersedes this one.
    if (generation != _generation)
        co_return;
    _activities = activities;
    _generateHistory(activities);
    _loading = false;
    _pages->setCurrentIndex(1);
    QStringList days;
    for (const CollapsibleSection *day : daySections())
        days << day->title();
    logger().debug(u"Activity history shown: "_s + QString::number(activities.size()) +
                   u" entries, days: "_s + days.join(u", "_s));
    emit activitiesLoaded();
}

void ActivityHistoryScreen::_generateHistory(const QList<Activity> &activities)
{
    // The list is made anew: the earlier groups go (the stretch at its end stays).
    while (_listLayout->count() > 1) {
        QLayoutItem *item = _listLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    qsizetype at = 0;
    while (at < activities.size()) {
        const QString date = localTimeOf(activities[at].activityDate).toString(u"dd.MM.yyyy"_s);
        QList<Activity> rows;
        for (; at < activities.size() &&
               localTimeOf(activities[at].activityDate).toString(u"dd.MM.yyyy"_s) == date;
             ++at)
            rows << activities[at];
        _listLayout->insertWidget(_listLayout->count() - 1, _generateDateRow(date, rows));
        _listLayout->insertWidget(_listLayout->count() - 1, divider());
    }
}

CollapsibleSection *ActivityHistoryScreen::_generateDateRow(const QString &date, const QList<Activity> &rows)
{
    auto *section = new CollapsibleSection(date, false, isDark());
    section->setObjectName(dayName);
    for (const Activity &activity : rows)
        section->addContent(_generateActivityRow(activity));
    return section;
}

CollapsibleSection *ActivityHistoryScreen::_generateActivityRow(const Activity &activity)
{
    const bool dark = isDark();
    const std::optional<QString> useCase = activity.useCase;
    const bool withService = namesService(useCase);
    // The use case's name, looked up once per language (an unknown one is logged once, not at every
    // title that names it).
    struct Action
    {
        std::optional<AppLocalizations::Language> language;
        QString text;
    };
    const auto action = std::make_shared<Action>();
    const auto actionText = [useCase, action] {
        const AppLocalizations &t = AppLocalizations::of();
        if (action->language != t.language()) {
            action->language = t.language();
            action->text = useCase ? t.getUseCaseDisplayName(*useCase) : t.unknown_action();
        }
        return action->text;
    };
    // The title in the language of the moment.
    const auto title = [actionText, withService](const LocalizedText &serviceName) -> LocalizedText {
        return [actionText, withService, serviceName] {
            const QString name = actionText();
            return withService ? name + u' ' + AppLocalizations::of().at() + u' ' + serviceName.text() : name;
        };
    };
    // Until the service's name is read, its identifier stands for it.
    const LocalizedText standIn = activity.serviceId ? LocalizedText(*activity.serviceId)
                                                     : LocalizedText(&AppLocalizations::unknown_service);

    auto *row = new CollapsibleSection(title(standIn), false, dark);
    row->setObjectName(entryName);
    row->setContentsMargins(entryIndent, 0, 0, 0);
    row->setAvatar(activity.exitCode != 0 ? u"assets/icons/cancel.svg"_s : u"assets/icons/check.svg"_s);

    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(lineIndent, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(line(&AppLocalizations::time,
                           localTimeOf(activity.activityDate).toString(u"HH:mm:ss"_s), u"activityTime"_s,
                           dark));
    if (activity.accountId)
        column->addWidget(line(&AppLocalizations::user_id, *activity.accountId, u"activityUserId"_s, dark));
    if (activity.tokenInfo)
        column->addWidget(
            line(&AppLocalizations::access_key, *activity.tokenInfo, u"activityAccessKey"_s, dark));
    if (activity.exitCode != 0) {
        QLabel *errorCode = line(&AppLocalizations::error_code, QString::number(activity.exitCode),
                                 u"activityErrorCode"_s, dark);
        column->addWidget(errorCode);
        // The avatar tells a failure only to the eye; a screen reader reads the code with the title.
        LanguageBinding::setAccessibleDescription(row->header(), [code = activity.exitCode] {
            return AppLocalizations::of().error_code() + u": "_s + QString::number(code);
        });
    }
    row->addContent(lines);

    if (withService && activity.serviceId) {
        startDetached(_showServiceName(row, activity.serviceId, _encodedConfig, standIn, title), logger(),
                      u"Reading a service's name"_s);
    }
    return row;
}

GuardedTask<void>
ActivityHistoryScreen::_showServiceName(CollapsibleSection *row, std::optional<QString> serviceId,
                                        std::optional<QString> encodedConfig, LocalizedText standIn,
                                        std::function<LocalizedText(const LocalizedText &)> titled)
{
    const std::optional<LocalizedText> name =
        co_await _getServiceName(std::move(serviceId), std::move(encodedConfig));
    row->setTitle(titled(name.value_or(standIn)));
}

QCoro::Task<std::optional<LocalizedText>>
ActivityHistoryScreen::_getServiceName(std::optional<QString> serviceId, std::optional<QString> encodedConfig)
{
    if (!serviceId)
        co_return std::nullopt;
    try {
        const Service service = co_await KyvDatabase::instance().getServiceByServiceId(*serviceId);
        co_return LocalizedText(service.serviceName);
    } catch (...) {
        logger().debug(u"Could not find service with ID "_s + *serviceId + u" in database."_s);
    }
    if (!encodedConfig)
        co_return LocalizedText(&AppLocalizations::unknown_service);
    const std::optional<QString> name = EncodedConfig::serviceName(*encodedConfig, *serviceId);
    if (!name) {
        logger().debug(u"Could not find service with ID "_s + *serviceId + u" in encodedConfig."_s);
        co_return std::nullopt;
    }
    co_return LocalizedText(*name);
}

GuardedTask<void> ActivityHistoryScreen::_deleteHistory()
{
    const bool confirmed =
        co_await ConfirmationDialog::ask(this, &AppLocalizations::delete_activity_history, isDark());
    if (!confirmed)
        co_return;
    try {
        co_await KyvDatabase::instance().deleteAllActivities();
    } catch (const std::exception &e) {
        logger().error(u"Unable to delete the activity history: "_s + QString::fromUtf8(e.what()));
    }
    _loadActivities();
}

QList<CollapsibleSection *> ActivityHistoryScreen::daySections() const
{
    return _list->findChildren<CollapsibleSection *>(dayName, Qt::FindDirectChildrenOnly);
}

QList<CollapsibleSection *> ActivityHistoryScreen::entryRows(const CollapsibleSection *day)
{
    return day->contentArea()->findChildren<CollapsibleSection *>(entryName, Qt::FindDirectChildrenOnly);
}
