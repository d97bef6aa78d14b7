#include "platform/device_screen.h"

namespace {
DeviceScreen *installedScreen = nullptr;
} // namespace

DeviceScreen &DeviceScreen::current()
{
    static DeviceScreen desktop;
    return installedScreen ? *installedScreen : desktop;
}

void DeviceScreen::install(DeviceScreen *screen)
{
    installedScreen = screen;
}
