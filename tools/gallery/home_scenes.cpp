#include "home_scenes.h"

#include "gallery_steps.h"

#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/home/desktop_home_screen.h"
#include "ui/screens/home/home_screen.h"
#include "ui/screens/home/mobile_home_screen.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/widgets/drawer/custom_drawer_button.h"
#include "ui/widgets/drawer/material_drawer.h"

using namespace Qt::StringLiterals;

namespace {
constexpr QSize landscapeSize{960, 600};

// A phone's screen: 412 × 915.
constexpr QSize phoneSize{412, 915};

HomeScreen *home(MainWindow &w, bool dark)
{
    auto *screen = new HomeScreen(dark);
    w.setRootWidget(screen);
    return screen;
}

// A scene as a phone shows it: the window at the phone's size, the phone's paths taken while the scene
// is built and pictured.
GalleryScene phoneScene(const QString &name, std::function<void(MainWindow &, bool, HomeScreen *)> build)
{
    return {name,
            [build = std::move(build)](MainWindow &w, bool dark) {
                KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
                w.resize(phoneSize);
                build(w, dark, home(w, dark));
            },
            [](MainWindow &) {
                KyvClient::simulatePlatformForTesting(std::nullopt);
            }};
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
        // The keyboard focus: on the menu button, and in the drawer on its third entry.
        {u"home_focus"_s,
         [](MainWindow &w, bool dark) {
             DesktopHomeScreen *screen = home(w, dark)->desktopHomeScreen();
             focusAsByTab(w, screen->findChild<QWidget *>(u"titleBarMenuButton"_s));
         }},
        {u"home_drawer_focus"_s,
         [](MainWindow &w, bool dark) {
             DesktopHomeScreen *screen = home(w, dark)->desktopHomeScreen();
             screen->openDrawer();
             focusAsByTab(w, screen->drawer()->entries().value(2));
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
        phoneScene(u"phone_home"_s, [](MainWindow &, bool, HomeScreen *) {}),
        phoneScene(u"phone_home_drawer"_s,
                   [](MainWindow &, bool, HomeScreen *screen) { screen->mobileHomeScreen()->openDrawer(); }),
        phoneScene(u"phone_qr_code_scanner"_s,
                   [](MainWindow &w, bool dark, HomeScreen *) {
                       w.navigator()->pushDetached(new QrCodeScannerScreen(dark));
                   }),
    };
}
