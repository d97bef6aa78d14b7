#include "utils/information_logger.h"

#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "platform/device_information.h"
#include "platform/kyv_client.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"InformationLogger"_s);
    return l;
}
} // namespace

QCoro::Task<void> InformationLogger::logAppAndDeviceInformation()
{
    co_await _logAppInformation();
    _logDeviceInformation();
}

QCoro::Task<void> InformationLogger::_logAppInformation()
{
    // A failure here is not caught and reaches whoever awaits logAppAndDeviceInformation().
    const QString buildTime = co_await UtilsChannel::instance().getBuildTime();
    QString version = QCoreApplication::applicationVersion();
    // Stays "1" when the version has no plus sign.
    QString buildNumber = u"1"_s;
    // A version "1.2.3+45" carries its build number after the plus sign.
    if (const qsizetype plus = version.indexOf(u'+'); plus >= 0) {
        // Read before the version is shortened: in "1.2.3+45" the plus is at index 5, so "45" is
        // taken from index 6 on and "1.2.3" remains.
        buildNumber = version.mid(plus + 1);
        version.truncate(plus);
    }
    logger().debug(QCoreApplication::applicationName() + u": Version "_s + version + u", Build Number "_s +
                   buildNumber + u", Build Time "_s + buildTime);
}

QString InformationLogger::deviceDescription()
{
    QString platform;
    switch (KyvClient::platform()) {
    case KyvClient::Platform::Linux:
        platform = u"Linux: "_s;
        break;
    case KyvClient::Platform::Windows:
        platform = u"Windows: "_s;
        break;
    case KyvClient::Platform::Android:
        platform = u"Android: "_s;
        break;
    case KyvClient::Platform::IOS:
        platform = u"iOS: "_s;
        break;
    case KyvClient::Platform::Other:
        return {};
    }
    return platform + DeviceInformation::current().describe();
}

void InformationLogger::_logDeviceInformation()
{
    try {
        const QString description = deviceDescription();
        if (!description.isEmpty())
            logger().debug(description);
    } catch (const std::exception &e) {
        if (!KyvClient::isWindows())
            throw;
        logger().error(u"Unable to log Windows information: "_s + QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
}
