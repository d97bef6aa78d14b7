#pragma once

#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/home/desktop_home_screen.h"
#include "ui/screens/home/home_screen.h"
#include "ui/screens/home/mobile_home_screen.h"
#include "ui/widgets/drawer/custom_drawer_button.h"
#include "ui/widgets/drawer/material_drawer.h"

// The home window as the client shows it: the home screen at the bottom of the main window's stack, with
// the drawer that leads to the top-level screens. A phone's home page when a phone is simulated while it
// is made.
struct HomeWindow
{
    MainWindow window;
    HomeScreen *home = new HomeScreen(false);

    HomeWindow()
    {
        window.setRootWidget(home);
        window.show();
        window.activateWindow();
    }
    DesktopHomeScreen *desktop() const { return home->desktopHomeScreen(); }
    MobileHomeScreen *mobile() const { return home->mobileHomeScreen(); }
    // The home page shown, the desktop's or the phone's.
    QWidget *homePage() const { return mobile() ? static_cast<QWidget *>(mobile()) : desktop(); }
    MaterialDrawer *drawer() const { return home->drawer(); }
    Navigator *navigator() const { return window.navigator(); }
    // The page the drawer navigates from: the shown top-level screen, or the home page.
    QWidget *page() const
    {
        QWidget *current = navigator()->currentPage();
        return current == home ? homePage() : current;
    }
    CustomDrawerButton *entry(const QString &name) const
    {
        return drawer()->findChild<CustomDrawerButton *>(name);
    }
    // Opens a top-level screen through the drawer, as its entry does.
    void goTo(MaterialDrawer::Target target) { drawer()->goTo(target, page()); }
};
