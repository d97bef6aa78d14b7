#pragma once

#include "platform/device_screen.h"

#include <QStringList>

// A phone screen for tests: installed while it lives, it records what the client asked of it.
class FakeDeviceScreen : public DeviceScreen
{
public:
    FakeDeviceScreen() { DeviceScreen::install(this); }
    ~FakeDeviceScreen() override { DeviceScreen::install(nullptr); }

    void setAllowedOrientations(Orientations orientations) override
    {
        allowed = orientations;
        calls << QStringLiteral("setAllowedOrientations");
    }
    void setStatusBarTransparent() override { calls << QStringLiteral("setStatusBarTransparent"); }

    Orientations allowed;
    QStringList calls;
};
