#include "ui/screens/settings/accessibility_screen.h"

#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

using namespace Qt::StringLiterals;

AccessibilityScreen::AccessibilityScreen(bool dark, QWidget *parent)
    : SettingSwitchScreen(&AppLocalizations::accessibility,
                          {&AppLocalizations::accessibility_info_1, &AppLocalizations::accessibility_info_2},
                          &AppLocalizations::screen_capture, dark, parent)
{
    setObjectName(u"accessibilityScreen"_s);
}

GuardedTask<bool> AccessibilityScreen::_loadValue()
{
    co_return !co_await AppSettings::loadSecureScreen();
}

GuardedTask<bool> AccessibilityScreen::_storeValue(bool value)
{
    co_return co_await AppSettings::saveSecureScreen(!value);
}
