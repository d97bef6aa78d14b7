#pragma once

#include "platform/kyv_client.h"

#include <QWidget>

class DesktopHomeScreen;
class MaterialDrawer;
class MobileHomeScreen;

// What the user sees when no request runs: on a phone the phone's home page with this screen's drawer,
// on a desktop the desktop home page, which brings a drawer of its own.
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    MaterialDrawer *drawer() const { return _drawer; }
    // The page shown: one of these two, the other is null.
    DesktopHomeScreen *desktopHomeScreen() const { return _desktop; }
    MobileHomeScreen *mobileHomeScreen() const { return _mobile; }

private:
    MaterialDrawer *_drawer;
    DesktopHomeScreen *_desktop = nullptr;
    MobileHomeScreen *_mobile = nullptr;
};
