#pragma once

#include <QFlags>

// The phone's screen as the client asks for it: the orientations the client turns to and the look of the
// status bar. This base class is the desktops', whose windows have neither: it does nothing. One instance is
// current for the process (`current()`); the phone platforms' code, and tests, install theirs.
class DeviceScreen
{
public:
    enum class Orientation
    {
        PortraitUp = 0x1,
        PortraitDown = 0x2,
        LandscapeLeft = 0x4,
        LandscapeRight = 0x8,
    };
    Q_DECLARE_FLAGS(Orientations, Orientation)

    // The client's orientations: every one but upside-down portrait.
    static constexpr Orientations clientOrientations =
        Orientations(Orientation::PortraitUp) | Orientation::LandscapeLeft | Orientation::LandscapeRight;

    virtual ~DeviceScreen() = default;

    // The screen turns only to `orientations` from now on.
    virtual void setAllowedOrientations(Orientations orientations) { (void)orientations; }
    // The status bar is drawn over the client's pages without a background of its own.
    virtual void setStatusBarTransparent() {}

    // The current screen: the installed one, else the desktops'.
    static DeviceScreen &current();
    // Installs `screen` (not owned; nullptr goes back to the desktops'). UI thread only.
    static void install(DeviceScreen *screen);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DeviceScreen::Orientations)
