#include "settings_scenes.h"

#include "gallery_steps.h"

#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/screens/settings/accessibility_screen.h"
#include "ui/screens/settings/advanced_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
void showLoaded(MainWindow &w, SettingSwitchScreen *screen)
{
    showScreen(w, screen);
    spinUntil([screen] { return !screen->isLoading(); });
}

void endSimulation(MainWindow &)
{
    KyvClient::simulatePlatformForTesting(std::nullopt);
}
} // namespace

QList<GalleryScene> settingsScenes()
{
    return {
        // The keyboard on the first row.
        {u"settings"_s,
         [](MainWindow &w, bool) {
             auto *screen = new SettingsScreen(nullptr);
             showScreen(w, screen);
             // Reached with Tab, from the menu button.
             QCoreApplication::processEvents();
             screen->frame()->titleBar()->leadingButton()->setFocus(Qt::OtherFocusReason);
             screen->rows().first()->setFocus(Qt::TabFocusReason);
         }},
        {u"settings_android"_s,
         [](MainWindow &w, bool) {
             KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
             showScreen(w, new SettingsScreen(nullptr));
         },
         endSimulation},
        {u"settings_advanced"_s,
         [](MainWindow &w, bool dark) {
             showLoaded(w, new AdvancedScreen(dark));
         }},
        {u"settings_accessibility"_s,
         [](MainWindow &w, bool dark) {
             KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
             showLoaded(w, new AccessibilityScreen(dark));
         },
         endSimulation},
    };
}
