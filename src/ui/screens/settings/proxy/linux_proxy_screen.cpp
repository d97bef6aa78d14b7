#include "ui/screens/settings/proxy/linux_proxy_screen.h"

#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/switch_row.h"
#include "utils/app_localizations.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LinuxProxyScreen::LinuxProxyScreen(ProxyMode proxyMode, bool dark, QWidget *parent)
    : ProxyModeScreen(proxyMode, dark, parent)
    , _useProxyRow(new SwitchRow(&AppLocalizations::use_proxy_server, dark))
{
    setObjectName(u"linuxProxyScreen"_s);
    KyvSwitch *toggle = _useProxyRow->switchButton();
    toggle->setObjectName(u"useProxyServerSwitch"_s);
    toggle->setChecked(proxyMode == ProxyMode::MANUAL);
    controls()->addWidget(_useProxyRow);
    // The switch's new position decides: a stored SYSTEM shows as off, and switching it on means a proxy.
    connect(toggle, &KyvSwitch::toggled, this,
            [this](bool on) { _setProxyMode(on ? ProxyMode::MANUAL : ProxyMode::NONE); });
}

KyvSwitch *LinuxProxyScreen::useProxySwitch() const
{
    return _useProxyRow->switchButton();
}

void LinuxProxyScreen::_showProxyMode(ProxyMode mode)
{
    const QSignalBlocker blocker(useProxySwitch());
    useProxySwitch()->setChecked(mode == ProxyMode::MANUAL);
}

QWidget *LinuxProxyScreen::firstControl() const
{
    return useProxySwitch();
}
