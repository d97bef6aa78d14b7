#include "platform/device_information.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace {
DeviceInformation *installedInformation = nullptr;
} // namespace

QString DeviceInformation::describe() const
{
    return u"{prettyName: "_s + QSysInfo::prettyProductName() + u", productType: "_s +
           QSysInfo::productType() + u", productVersion: "_s + QSysInfo::productVersion() +
           u", kernelType: "_s + QSysInfo::kernelType() + u", kernelVersion: "_s + QSysInfo::kernelVersion() +
           u", cpuArchitecture: "_s + QSysInfo::currentCpuArchitecture() + u"}"_s;
}

DeviceInformation &DeviceInformation::current()
{
    static DeviceInformation desktop;
    return installedInformation ? *installedInformation : desktop;
}

void DeviceInformation::install(DeviceInformation *information)
{
    installedInformation = information;
}
