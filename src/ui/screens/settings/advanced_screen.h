#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/settings/setting_switch_screen.h"

// The advanced page: the switch of the connectivity check that runs before each request, on by default.
class AdvancedScreen : public SettingSwitchScreen
{
    Q_OBJECT

public:
    explicit AdvancedScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

protected:
    GuardedTask<bool> _loadValue() override;
    GuardedTask<bool> _storeValue(bool value) override;
};
