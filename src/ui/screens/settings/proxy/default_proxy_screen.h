#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/settings/proxy/proxy_mode_screen.h"

class QButtonGroup;
class QLabel;
class RadioRow;

// The proxy screen of Windows and the phones: the heading "Proxy", three radio rows "No proxy", "Use
// system proxy settings" and "Manual proxy configuration", one of them selected, and the manual proxy
// form below them while the manual row is selected. Selecting a row stores its mode at once.
//
// Keyboard: Tab reaches the rows; the arrow keys, Space, Enter or Return select.
class DefaultProxyScreen : public ProxyModeScreen
{
    Q_OBJECT

public:
    explicit DefaultProxyScreen(ProxyMode proxyMode, bool dark = darkModeOn(), QWidget *parent = nullptr);

    QLabel *heading() const { return _heading; }
    RadioRow *radioRow(ProxyMode mode) const;
    QWidget *firstControl() const override;

protected:
    void _showProxyMode(ProxyMode mode) override;

private:
    QLabel *_heading;
    QButtonGroup *_group;
};
