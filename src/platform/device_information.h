#pragma once

#include <QString>

// What the device is: its model, operating system and version, as the platform's device information
// service describes them, for the start-up record in the log. This base class is the desktop's, which reads
// them from Qt (QSysInfo). One instance is current for the process (`current()`); the phone platforms' code,
// and tests, install theirs.
class DeviceInformation
{
public:
    virtual ~DeviceInformation() = default;

    // The description as one text ("{prettyName: ..., productType: ..., ...}"). Throws a std::exception
    // when the platform cannot give it.
    virtual QString describe() const;

    // The current device information: the installed one, else the desktop's.
    static DeviceInformation &current();
    // Installs `information` (not owned; nullptr goes back to the desktop's). UI thread only.
    static void install(DeviceInformation *information);
};
