#include "proxy_scenes.h"

#include "gallery_steps.h"

#include "platform/credential_store.h"
#include "platform/kyv_client.h"
#include "ui/main_window.h"
#include "ui/screens/settings/proxy/manual_proxy_widget.h"
#include "ui/screens/settings/proxy/proxy_mode_screen.h"
#include "ui/screens/settings/proxy/proxy_screen.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"

#include <QSettings>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
// The gallery's keyring entries stay apart from the client's, and are removed after each picture.
const QString credentialService = u"Orvalis gallery"_s;

// Stores the mode and, for a manual proxy, a filled-in form; then shows the proxy page with it loaded.
void showProxyPage(MainWindow &w, bool dark, KyvClient::Platform platform, ProxyMode mode,
                   bool authentication)
{
    KyvClient::simulatePlatformForTesting(platform);
    CredentialStore::setServiceNameForTesting(credentialService);
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    settings.clear();
    SettingsHelper::commit(settings);
    QCoro::waitFor(ProxySettings::saveProxyMode(mode));
    QCoro::waitFor(ProxySettings::saveProxyAddress(u"http://proxy.morvane.example"_s));
    QCoro::waitFor(ProxySettings::saveProxyPort(u"3128"_s));
    QCoro::waitFor(ProxySettings::saveNoproxy(u"localhost, 127.0.0.1, .intra.morvane.example"_s));
    QCoro::waitFor(ProxySettings::saveEnableProxyAuthentication(authentication));
    QCoro::waitFor(ProxySettings::saveProxyUsername(u"anna.berg"_s));
    // Where no keyring answers, the password is read from where earlier versions kept it.
    if (!QCoro::waitFor(CredentialStore::write(QString::fromLatin1(ProxySettings::keyProxyPassword),
                                               u"gallery-password"_s))) {
        settings.setValue(QString::fromLatin1(ProxySettings::keyProxyPassword), u"gallery-password"_s);
        SettingsHelper::commit(settings);
    }
    auto *screen = new ProxyScreen(dark);
    showScreen(w, screen);
    spinUntil([screen] {
        const ProxyModeScreen *shown = screen->proxyModeScreen();
        return shown && (!shown->manualProxyWidget() || shown->manualProxyWidget()->isLoaded());
    });
}

void finish(MainWindow &)
{
    QCoro::waitFor(CredentialStore::remove(QString::fromLatin1(ProxySettings::keyProxyPassword)));
    KyvClient::simulatePlatformForTesting(std::nullopt);
}
} // namespace

QList<GalleryScene> proxyScenes()
{
    return {
        {u"proxy_linux_off"_s,
         [](MainWindow &w, bool dark) {
             showProxyPage(w, dark, KyvClient::Platform::Linux, ProxyMode::NONE, false);
         },
         finish},
        {u"proxy_linux_on"_s,
         [](MainWindow &w, bool dark) {
             showProxyPage(w, dark, KyvClient::Platform::Linux, ProxyMode::MANUAL, true);
         },
         finish},
        {u"proxy_default_manual"_s,
         [](MainWindow &w, bool dark) {
             showProxyPage(w, dark, KyvClient::Platform::Windows, ProxyMode::MANUAL, false);
         },
         finish},
    };
}
