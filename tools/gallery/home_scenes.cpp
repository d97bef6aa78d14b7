#include "home_scenes.h"

#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/home/desktop_home_screen.h"
#include "ui/screens/home/home_screen.h"
#include "ui/widgets/drawer/material_drawer.h"

using namespace Qt::StringLiterals;

namespace {
constexpr QSize landscapeSize{960, 600};

HomeScreen *home(MainWindow &w, bool dark)
{
    auto *screen = new HomeScreen(dark);
    w.setRootWidget(screen);
    return screen;
}
} // namespace

QList<GalleryScene> homeScenes()
{
    return {
        {u"home"_s,
         [](MainWindow &w, bool dark) {
             home(w, dark);
         }},
        {u"home_drawer"_s,
         [](MainWindow &w, bool dark) {
             home(w, dark)->desktopHomeScreen()->openDrawer();
         }},
        {u"home_drawer_landscape"_s,
         [](MainWindow &w, bool dark) {
             w.resize(landscapeSize);
             home(w, dark)->desktopHomeScreen()->openDrawer();
         }},
        // The settings menu as the drawer opens it from the home screen.
        {u"home_settings"_s,
         [](MainWindow &w, bool dark) {
             DesktopHomeScreen *desktop = home(w, dark)->desktopHomeScreen();
             desktop->drawer()->goTo(MaterialDrawer::Target::SettingsScreen, desktop);
         }},
    };
}
