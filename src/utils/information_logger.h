#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Writes, once at start-up, what the application and the device are.
class InformationLogger
{
public:
    static QCoro::Task<void> logAppAndDeviceInformation();

    // "Linux: ..." / "Windows: ..." and so on, followed by the device's description
    // (DeviceInformation); empty on other platforms. Throws when the platform cannot describe the device.
    static QString deviceDescription();

private:
    static QCoro::Task<void> _logAppInformation();
    static void _logDeviceInformation();
};
