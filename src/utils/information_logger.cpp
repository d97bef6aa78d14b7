#include "utils/information_logger.h"

#include "base/kyv_logger.h"
#include "platform/kyv_client.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QSysInfo>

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
    const QString buildTime = co_await UtilsChannel::instance().getBuildTime();
    QString version = QCoreApplication::applicationVersion();
    QString buildNumber = u"1"_s;
    // A version "1.2.3+45" carries its build number after the plus sign.
    if (const qsizetype plus = version.indexOf(u'+'); plus >= 0) {
        buildNumber = version.mid(plus + 1);
        version.truncate(plus);
    }
    logger().debug(QCoreApplication::applicationName() + u": Version "_s + version + u", Build Number "_s +
                   buildNumber + u", Build Time "_s + buildTime);
}

QString InformationLogger::deviceDescription()
{
    const QString details = u"{prettyName: "_s + QSysInfo::prettyProductName() + u", productType: "_s +
                            QSysInfo::productType() + u", productVersion: "_s + QSysInfo::productVersion() +
                            u", kernelType: "_s + QSysInfo::kernelType() + u", kernelVersion: "_s +
                            QSysInfo::kernelVersion() + u", cpuArchitecture: "_s +
                            QSysInfo::currentCpuArchitecture() + u"}"_s;
    switch (KyvClient::platform()) {
    case KyvClient::Platform::Linux:
        return u"Linux: "_s + details;
    case KyvClient::Platform::Windows:
        return u"Windows: "_s + details;
    case KyvClient::Platform::Android:
        return u"Android: "_s + details;
    case KyvClient::Platform::IOS:
        return u"iOS: "_s + details;
    case KyvClient::Platform::Other:
        break;
    }
    return {};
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
        logger().error(u"Unable to log Windows information: "_s + QString::fromUtf8(e.what()));
    }
}
