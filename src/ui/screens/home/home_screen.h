#pragma once

#include "platform/kyv_client.h"

#include <QWidget>

class DesktopHomeScreen;
class MaterialDrawer;

// What the user sees when no request runs. On a desktop the desktop home page, which brings a drawer of
// its own; `drawer()` is the one the phone's home page uses. (The phone's home page, with its QR-code
// scanner, is not part of this version: phones show the desktop page for now.)
class HomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    MaterialDrawer *drawer() const { return _drawer; }
    DesktopHomeScreen *desktopHomeScreen() const { return _desktop; }

private:
    MaterialDrawer *_drawer;
    DesktopHomeScreen *_desktop;
};
