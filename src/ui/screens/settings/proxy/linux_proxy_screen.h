#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/settings/proxy/proxy_mode_screen.h"

class KyvSwitch;
class SwitchRow;

// The proxy screen of Linux, which offers no system proxy: a switch "Use a proxy server", on exactly
// while the mode is MANUAL, and the manual proxy form below it while it is on. Switching it on stores
// MANUAL, switching it off stores NONE (also a stored SYSTEM, which shows as off, turns into MANUAL when
// switched on).
class LinuxProxyScreen : public ProxyModeScreen
{
    Q_OBJECT

public:
    explicit LinuxProxyScreen(ProxyMode proxyMode, bool dark = darkModeOn(), QWidget *parent = nullptr);

    KyvSwitch *useProxySwitch() const;
    QWidget *firstControl() const override;

protected:
    void _showProxyMode(ProxyMode mode) override;

private:
    SwitchRow *_useProxyRow;
};
