#pragma once

#include "platform/device_screen.h"

#include <QStringList>

#include <cstdio>

// The simulated phone's screen: its window keeps its size, and what the client asks of the screen is
// reported on standard error.
class ScriptedDeviceScreen : public DeviceScreen
{
public:
    void setAllowedOrientations(Orientations orientations) override
    {
        QStringList names;
        if (orientations & Orientation::PortraitUp)
            names << QStringLiteral("portrait-up");
        if (orientations & Orientation::PortraitDown)
            names << QStringLiteral("portrait-down");
        if (orientations & Orientation::LandscapeLeft)
            names << QStringLiteral("landscape-left");
        if (orientations & Orientation::LandscapeRight)
            names << QStringLiteral("landscape-right");
        std::fprintf(stderr, "simulated phone: orientations allowed: %s\n",
                     names.join(QStringLiteral(", ")).toLocal8Bit().constData());
    }
    void setStatusBarTransparent() override
    {
        std::fputs("simulated phone: the status bar is transparent\n", stderr);
    }
};
