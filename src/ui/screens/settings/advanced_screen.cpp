#include "ui/screens/settings/advanced_screen.h"

#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"

using namespace Qt::StringLiterals;

AdvancedScreen::AdvancedScreen(bool dark, QWidget *parent)
    : SettingSwitchScreen(&AppLocalizations::advanced, {&AppLocalizations::disable_connectivity_check_info},
                          &AppLocalizations::connectivity_check, dark, parent)
{
    setObjectName(u"advancedScreen"_s);
}

GuardedTask<bool> AdvancedScreen::_loadValue()
{
    co_return co_await AppSettings::loadConnectivityCheck();
}

GuardedTask<bool> AdvancedScreen::_storeValue(bool value)
{
    co_return co_await AppSettings::saveConnectivityCheck(value);
}
