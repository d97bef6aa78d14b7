#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"

#include <QPointer>

class ProxyModeScreen;

// The proxy page of the settings, titled "Proxy" with a back arrow. While the stored proxy mode loads it
// shows the waiting animation; then, as its scrollable content, the platform's proxy screen given that
// mode: the Linux screen on Linux, the default screen everywhere else.
class ProxyScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit ProxyScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The platform's proxy screen (a LinuxProxyScreen or a DefaultProxyScreen); nullptr while loading.
    ProxyModeScreen *proxyModeScreen() const;

    // The control that chooses the mode, once loaded.
    QWidget *initialFocusWidget() override;

signals:
    // The platform's proxy screen is shown.
    void loaded();

private:
    GuardedTask<void> _loadProxyMode();

    QPointer<ProxyModeScreen> _proxyModeScreen;
};
