#pragma once

#include "platform/kyv_client.h"

#include <QWidget>

class DesktopHomeScreen;
class MaterialDrawer;
class MobileHomeScreen;

// What the user sees when no request runs: on a phone the phone's home page, on a desktop the desktop
// home page. Both open the window's one drawer.
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The window's drawer; null until the screen is shown by a navigator.
    MaterialDrawer *drawer() const;
    // The page shown: one of these two, the other is null.
    DesktopHomeScreen *desktopHomeScreen() const { return _desktop; }
    MobileHomeScreen *mobileHomeScreen() const { return _mobile; }

private:
    bool _dark;
    DesktopHomeScreen *_desktop = nullptr;
    MobileHomeScreen *_mobile = nullptr;
};
