#include "app/home_page.h"

#include "base/detached_task.h"
#include "base/exit_action.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "logic/push_notifications_manager.h"
#include "logic/request_link.h"
#include "logic/unknown_token_cleanup.h"
#include "model/database/kyv_database.h"
#include "platform/deep_links.h"
#include "platform/kyv_client.h"
#include "platform/previous_application.h"
#include "platform/quick_actions.h"
#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/screens/home/home_screen.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/screens/transaction/back_to_application.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/screen_push_request_ui.h"
#include "utils/app_localizations.h"
#include "utils/information_logger.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"
#include "utils/utils_channel.h"

#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"_HomePageState"_s);
    return l;
}

// The home-screen quick action that opens the QR-code scanner.
constexpr auto scanQrCodeAction = "scan_qr_code";

// A save whose failure the store has logged, and that nobody on screen asked for.
QCoro::Task<void> withoutOutcome(QCoro::Task<bool> saving)
{
    co_await std::move(saving);
}
} // namespace

HomePage::HomePage(QStringList commandLineArguments, QWidget *parent)
    : QWidget(parent), _commandLineArguments(std::move(commandLineArguments))
{
    setObjectName(u"homePage"_s);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A desktop client started for a request shows that request and ends with it: its home screen would
    // never be seen, so it is not built (the page shows the window's background until the request screen
    // covers it).
    if (KyvClient::isMobileClient() || _commandLineArguments.isEmpty())
        layout->addWidget(_homeScreen = new HomeScreen);
    connect(&AppLifecycle::current(), &AppLifecycle::stateChanged, this,
            &HomePage::didChangeAppLifecycleState);
}

void HomePage::initState()
{
    startDetached(_initApplication(), logger(), u"Start-up"_s);
    // Once the event loop runs, after the first frame.
    if (KyvClient::isMobileClient())
        QTimer::singleShot(0, this, &HomePage::_initQuickActions);
}

GuardedTask<void> HomePage::_initApplication()
{
    co_await InformationLogger::logAppAndDeviceInformation();
    co_await _initDatabase();
    if (KyvClient::isMobileClient()) {
        co_await _registerForPushMessages();
        co_await _handleLaunchingPushMessage();
    }
    co_await _handleDeviceSecurityAndFirstUsage();
    if (KyvClient::isMobileClient())
        co_await _handleAppLinks();
    // A desktop client started for a request ends with it; only a start without arguments goes on to
    // convert the earlier proxy preference.
    if (KyvClient::isDesktopClient()) {
        if (!_commandLineArguments.isEmpty()) {
            co_await _handleCommandLineArguments();
            co_return;
        }
        co_await _convertSetProxyToProxyMode();
        logger().debug(u"Start-up finished"_s);
    }
}

GuardedTask<void> HomePage::_initDatabase()
{
    try {
        co_await KyvDatabase::initDatabase();
        co_await UnknownTokenCleanup::deleteAndNameUnknownTokens(AppLocalizations::of().access_key());
    } catch (const std::exception &e) {
        logger().error(u"Error while initializing database: "_s + QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
}

std::shared_ptr<PushRequestUi> HomePage::_pushUi()
{
    if (!_pushRequestUi)
        _pushRequestUi = std::make_shared<ScreenPushRequestUi>(this);
    return _pushRequestUi;
}

GuardedTask<void> HomePage::_registerForPushMessages()
{
    co_await PushNotificationsManager::instance().init(_pushUi());
}

GuardedTask<void> HomePage::_handleLaunchingPushMessage()
{
    const std::optional<QVariantMap> message =
        co_await PushNotificationsManager::instance().getInitialMessage();
    if (!message)
        co_return;
    logger().debug(u"Application started by push message: "_s + PushNotificationsManager::describe(*message));
    co_await PushNotificationsManager::_handleRequest(*message, _pushUi());
}

GuardedTask<void> HomePage::_handleDeviceSecurityAndFirstUsage()
{
    bool secure = co_await UtilsChannel::instance().isDeviceSecure();
    logger().debug(u"Device secured: "_s + (secure ? u"true"_s : u"false"_s));
    const bool firstUsage = co_await AppSettings::loadFirstUsage();
    const std::optional<bool> securedLastTime = co_await AppSettings::loadWasDeviceSecuredLastTime();
    // What the user answered is stored however this ends, the window closed over a screen included. The
    // step starts (and takes the value) on the way out, while `secure` still exists.
    ExitAction saveSecured(
        [&secure] { return withoutOutcome(AppSettings::saveWasDeviceSecuredLastTime(secure)); }, logger(),
        u"Storing whether the device is secured"_s);
    if (!secure) {
        if (firstUsage) {
            const DeviceLockWarningResult warning =
                co_await DeviceLockWarningScreen::show(this, std::nullopt, false);
            secure = warning.isDeviceSecure;
        } else if (securedLastTime.value_or(false)) {
            const DeviceLockWarningResult warning = co_await DeviceLockWarningScreen::show(
                this, LocalizedText(&AppLocalizations::device_lock_additional_note), false);
            secure = warning.isDeviceSecure;
        }
    }
    if (firstUsage) {
        // Only Skip or Finish end the introduction; a window closed over it leaves the first use for the
        // next start.
        const bool seen = co_await _showIntroduction();
        if (seen)
            co_await AppSettings::saveFirstUsage();
    }
    co_await saveSecured.run();
}

GuardedTask<bool> HomePage::_showIntroduction()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        logger().warning(u"No window to show the introduction in"_s);
        co_return false;
    }
    const std::optional<QVariant> result = co_await navigator->push(new IntroductionScreen);
    co_return result.has_value();
}

namespace {
// A link for the log: its path and its query, which may carry secrets, shortened.
QString describeLink(const QUrl &uri)
{
    return uri.path() + u' ' + QrCodeScannerScreen::_shortString(uri.query());
}
} // namespace

GuardedTask<void> HomePage::_handleAppLinks()
{
    DeepLinks &links = DeepLinks::current();
    const std::optional<QString> initial = co_await links.initialLink();
    if (initial) {
        const QUrl uri = RequestLink::parse(*initial);
        logger().debug(u"Initial uri: "_s + describeLink(uri));
        startDetached(_startRequestHandlerScreen(uri), logger(), u"Request of the launching link"_s);
    }
    connect(&links, &DeepLinks::linkReceived, this, &HomePage::_onLinkReceived, Qt::UniqueConnection);
    // Links that came earlier, during the introduction say, open now, each over the one before.
    for (const QString &link : links.takeHeldLinks())
        _onLinkReceived(link);
}

void HomePage::_onLinkReceived(const QString &link)
{
    const QUrl uri = RequestLink::parse(link);
    logger().debug(u"Got uri: "_s + describeLink(uri));
    // Each link opens its request over whatever is shown, a running request included.
    startDetached(_startRequestHandlerScreen(uri), logger(), u"Request of a link"_s);
}

GuardedTask<void> HomePage::_startRequestHandlerScreen(QUrl uri)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        logger().warning(u"No window to show the request in"_s);
        co_return;
    }
    // Whatever the link holds, the request screen takes it: one that is no request link ends there in
    // the invalid-link dialog.
    const std::optional<QVariant> result = co_await navigator->push(new RequestHandlerScreen(std::move(uri)));
    if (result && result->typeId() == QMetaType::Bool)
        co_await _handleCompletedTransaction(result->toBool());
}

void HomePage::_initQuickActions()
{
    QuickActions &actions = QuickActions::current();
    connect(&actions, &QuickActions::actionSelected, this, &HomePage::_onQuickAction, Qt::UniqueConnection);
    actions.setActions({QuickAction{.type = QString::fromLatin1(scanQrCodeAction),
                                    .icon = u"qr_code_scanner"_s,
                                    .title = AppLocalizations::of().scan_qr_code()}});
    startDetached(_handleLaunchingQuickAction(), logger(), u"The launching quick action"_s);
}

GuardedTask<void> HomePage::_handleLaunchingQuickAction()
{
    const std::optional<QString> launching = co_await QuickActions::current().launchAction();
    if (launching)
        _onQuickAction(*launching);
}

void HomePage::_onQuickAction(const QString &type)
{
    if (type != QLatin1StringView(scanQrCodeAction))
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushDetached(new QrCodeScannerScreen);
}

GuardedTask<void> HomePage::_handleCommandLineArguments()
{
    if (_commandLineArguments.isEmpty())
        co_return;
    const QString argument = _commandLineArguments.first();
    logger().debug(u"Application started with command line argument: "_s + argument);
    // Whatever the argument holds, the request screen takes it: a link that cannot be read, or is no
    // request link, ends there in the invalid-link dialog, and the process ends as after any request.
    const QUrl uri = RequestLink::parse(argument);

    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        throw std::logic_error("The home page is not shown by a navigator");
    co_await navigator->push(new RequestHandlerScreen(uri));
    emit requestFinished(0);
}

GuardedTask<void> HomePage::_convertSetProxyToProxyMode()
{
    const bool setProxy = co_await ProxySettings::loadSetProxy();
    if (setProxy)
        co_await ProxySettings::saveProxyMode(ProxyMode::MANUAL);
}

GuardedTask<void> HomePage::_handleCompletedTransaction(bool result)
{
    if (!KyvClient::isIOS()) {
        co_await PreviousApplication::current().returnTo();
        co_return;
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    _backToApplicationShown = true;
    auto *page = new BackToApplication(result);
    _backToApplication = page;
    const std::optional<QVariant> closed = co_await navigator->push(page);
    _backToApplicationShown = closed && closed->toBool();
}

void HomePage::didChangeAppLifecycleState(AppLifecycle::State state)
{
    if (!KyvClient::isIOS() || !_backToApplicationShown || state != AppLifecycle::State::Paused)
        return;
    _backToApplicationShown = false;
    // The page itself, not whatever is on top: a request opened over it in the meantime stays.
    if (_backToApplication)
        _backToApplication->closeWithoutResult();
}
