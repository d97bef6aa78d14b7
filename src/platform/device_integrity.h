#pragma once

#include <qcoro/qcorotask.h>

// Whether the phone's system has been opened up: rooted (Android) or jailbroken (iOS). A request is
// refused on such a device, since the access keys on it could be read or used by other programs.
// Desktops have no check (AbsentDeviceIntegrity answers Unknown); a phone's integrity code, or a test,
// installs its own.
class DeviceIntegrity
{
public:
    enum class Status
    {
        Intact,      // the checks found nothing
        Compromised, // rooted or jailbroken
        Unknown,     // the checks could not run or gave no answer
    };

    virtual ~DeviceIntegrity() = default;

    virtual QCoro::Task<Status> check() = 0;

    // The installed check, else the desktop's AbsentDeviceIntegrity.
    static DeviceIntegrity &current();
    // Installs `integrity` (not owned; nullptr removes it). UI thread only.
    static void install(DeviceIntegrity *integrity);
};
