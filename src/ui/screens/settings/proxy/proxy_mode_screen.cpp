#include "ui/screens/settings/proxy/proxy_mode_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/screens/settings/proxy/manual_proxy_widget.h"
#include "ui/widgets/dialogs/setting_not_saved_dialog.h"
#include "utils/settings/proxy_settings.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ProxyModeScreen"_s);
    return l;
}

constexpr int spacing = 15;
} // namespace

ProxyModeScreen::ProxyModeScreen(ProxyMode proxyMode, bool dark, QWidget *parent)
    : QWidget(parent)
    , _dark(dark)
    , _proxyMode(proxyMode)
    , _controls(new QVBoxLayout)
    , _formSlot(new QVBoxLayout)
{
    _controls->setContentsMargins(0, 0, 0, 0);
    _controls->setSpacing(spacing);
    _formSlot->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addLayout(_controls);
    layout->addLayout(_formSlot);
    _updateManualProxyWidget();
}

ManualProxyWidget *ProxyModeScreen::manualProxyWidget() const
{
    return _manualProxyWidget;
}

void ProxyModeScreen::_setProxyMode(ProxyMode mode)
{
    if (mode == _proxyMode)
        return;
    const ProxyMode previous = _proxyMode;
    _proxyMode = mode;
    _updateManualProxyWidget();
    emit proxyModeChanged(mode);
    startDetached(_store(mode, previous), logger(), u"Saving the proxy mode"_s);
}

GuardedTask<void> ProxyModeScreen::_store(ProxyMode mode, ProxyMode previous)
{
    const bool stored = co_await ProxySettings::saveProxyMode(mode);
    if (stored)
        co_return;
    if (_proxyMode == mode) {
        _proxyMode = previous;
        _showProxyMode(previous);
        _updateManualProxyWidget();
        emit proxyModeChanged(previous);
    }
    co_await SettingNotSavedDialog::show(this, _dark);
    emit proxyModeNotStored(mode);
}

void ProxyModeScreen::_updateManualProxyWidget()
{
    const bool manual = _proxyMode == ProxyMode::MANUAL;
    if (manual && !_manualProxyWidget) {
        _manualProxyWidget = new ManualProxyWidget(_dark);
        _formSlot->addWidget(_manualProxyWidget);
    } else if (!manual && _manualProxyWidget) {
        delete _manualProxyWidget;
    }
}
