#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The native host program's device services on phones ("tarvossa/utils" channel). Desktops never
// call it; tests install a fake.
class UtilsHost
{
public:
    virtual ~UtilsHost() = default;

    virtual QCoro::Task<bool> isDeviceSecure() = 0;
    virtual QCoro::Task<bool> openLockscreenSettings() = 0;
    virtual QCoro::Task<QString> getBuildTime() = 0;
    virtual QCoro::Task<QString> getClientName() = 0;
    virtual QCoro::Task<bool> getDarkModeEnabled() = 0;
    virtual QCoro::Task<void> secureScreen() = 0;
    virtual QCoro::Task<void> unsecureScreen() = 0;
    virtual QCoro::Task<void> openEMailClient(QString recipient, QString subject, QString body,
                                              QStringList attachments) = 0;
    // Android's system level, for choosing the mail route and the minimum system check.
    virtual int androidSdkLevel() const = 0;
    // The system's version as the device reports it (iOS: "17.4.1"), for the minimum system check.
    virtual QString systemVersion() const = 0;
};
