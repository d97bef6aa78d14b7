#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/settings/setting_switch_screen.h"

// The accessibility page (Android): the screen-capture switch. It shows whether other apps may capture
// the screen during a request, the opposite of the stored protection "secureScreen": off by default.
class AccessibilityScreen : public SettingSwitchScreen
{
    Q_OBJECT

public:
    explicit AccessibilityScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

protected:
    GuardedTask<bool> _loadValue() override;
    GuardedTask<bool> _storeValue(bool value) override;
};
