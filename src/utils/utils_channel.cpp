#include "utils/utils_channel.h"

#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "platform/mail_composer.h"
#include "platform/utils_host.h"
#include "platform/windows_theme.h"
#include "utils/app_localizations.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace kyv::buildinfo {
extern const char *const buildTime;
}

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"UtilsChannel"_s);
    return l;
}
} // namespace

UtilsChannel &UtilsChannel::instance()
{
    static UtilsChannel channel;
    return channel;
}

QCoro::Task<bool> UtilsChannel::isDeviceSecure()
{
    // Only a host on a client that is not a desktop can make this false.
    if (KyvClient::isDesktopClient() || !_host)
        co_return true;
    co_return co_await _host->isDeviceSecure();
}

QCoro::Task<bool> UtilsChannel::openLockscreenSettings()
{
    // There is no platform check here: an installed host is asked on a desktop too.
    if (!_host)
        co_return false;
    co_return co_await _host->openLockscreenSettings();
}

QCoro::Task<QString> UtilsChannel::getBuildTime()
{
    if (KyvClient::isMobileClient() && _host)
        co_return co_await _host->getBuildTime();
    co_return QString::fromLatin1(kyv::buildinfo::buildTime);
}

QCoro::Task<QString> UtilsChannel::getClientName()
{
    if (KyvClient::isMobileClient() && _host)
        co_return co_await _host->getClientName();
    co_return QSysInfo::machineHostName();
}

QCoro::Task<bool> UtilsChannel::getDarkModeEnabled()
{
    if (KyvClient::isMobileClient() && _host)
        co_return co_await _host->getDarkModeEnabled();
    co_return WindowsTheme::appsUseDarkTheme();
}

QCoro::Task<void> UtilsChannel::secureScreen()
{
    if (KyvClient::isAndroid() && _host)
        co_await _host->secureScreen();
}

QCoro::Task<void> UtilsChannel::unsecureScreen()
{
    if (KyvClient::isAndroid() && _host)
        co_await _host->unsecureScreen();
}

QCoro::Task<void> UtilsChannel::openEMailClient(QString recipient, QString subject, QString clientLogFile,
                                                QString engineLogFile, QWidget *context)
{
    // Built before the route is chosen, so every route gets the same body and the same attachment
    // order, client log first.
    SupportMail mail{recipient, subject, AppLocalizations::of().mail_body(), {clientLogFile, engineLogFile}};
    if (KyvClient::isDesktopClient()) {
        if (_desktopMail)
            co_await _desktopMail->compose(std::move(mail), context);
        else
            logger().warning(u"No support mail dialog installed"_s);
        // A desktop stops here even without a dialog and does not fall through to the phone
        // composer.
        co_return;
    }
    // Level 26 goes to the host, while level 25 goes on to the platform composer below.
    if (KyvClient::isAndroid() && _host && _host->androidSdkLevel() > 25) {
        co_await _host->openEMailClient(mail.recipient, mail.subject, mail.body, mail.attachments);
        co_return;
    }
    if (_platformMail)
        co_await _platformMail->compose(std::move(mail), context);
    else
        logger().warning(u"No mail composer available"_s);
}

int UtilsChannel::androidSdkLevel() const
{
    return KyvClient::isAndroid() && _host ? _host->androidSdkLevel() : 0;
}

QString UtilsChannel::systemVersion() const
{
    return KyvClient::isMobileClient() && _host ? _host->systemVersion() : QSysInfo::productVersion();
}

void UtilsChannel::setOnCloseHandler(CloseHandler handler)
{
    _onClose = std::move(handler);
}

void UtilsChannel::removeOnCloseHandler()
{
    _onClose = nullptr;
}

QCoro::Task<void> UtilsChannel::handleOnClose()
{
    if (!_onClose)
        co_return;
    // The copy lives in this coroutine's frame, so a handler that removes or replaces itself while
    // suspended does not destroy the function still running.
    CloseHandler handler = _onClose;
    co_await handler();
}
