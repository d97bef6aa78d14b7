#include "ui/screens/settings/proxy/proxy_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/screens/settings/proxy/default_proxy_screen.h"
#include "ui/screens/settings/proxy/linux_proxy_screen.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"
#include "utils/settings/proxy_settings.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ProxyScreen"_s);
    return l;
}
} // namespace

ProxyScreen::ProxyScreen(bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::proxy, dark, TitleBar::Leading::Back, parent)
{
    setObjectName(u"proxyScreen"_s);
    auto *loading = new LoadingAnimationWidget;
    loading->setObjectName(u"proxyLoadingAnimation"_s);
    frame()->setContent(loading);
    startDetached(_loadProxyMode(), logger(), u"Loading the proxy mode"_s);
}

ProxyModeScreen *ProxyScreen::proxyModeScreen() const
{
    return _proxyModeScreen;
}

QWidget *ProxyScreen::initialFocusWidget()
{
    return _proxyModeScreen ? _proxyModeScreen->firstControl() : Screen::initialFocusWidget();
}

GuardedTask<void> ProxyScreen::_loadProxyMode()
{
    const ProxyMode mode = co_await ProxySettings::loadProxyMode();
    if (KyvClient::isLinux())
        _proxyModeScreen = new LinuxProxyScreen(mode, isDark());
    else
        _proxyModeScreen = new DefaultProxyScreen(mode, isDark());
    frame()->setScrollableContent(_proxyModeScreen);
    // Shown while the mode loaded: the keyboard moves on from the back arrow to the mode's control.
    QWidget *focused = QApplication::focusWidget();
    if (isVisible() && (!focused || isAncestorOf(focused)))
        _proxyModeScreen->firstControl()->setFocus(Qt::OtherFocusReason);
    emit loaded();
}
