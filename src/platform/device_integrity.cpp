#include "platform/device_integrity.h"

#include "platform/absent_device_integrity.h"

namespace {
DeviceIntegrity *installedIntegrity = nullptr;
} // namespace

DeviceIntegrity &DeviceIntegrity::current()
{
    static AbsentDeviceIntegrity absent;
    return installedIntegrity ? *installedIntegrity : absent;
}

void DeviceIntegrity::install(DeviceIntegrity *integrity)
{
    installedIntegrity = integrity;
}
