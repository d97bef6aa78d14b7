#pragma once

#include "utils/settings/proxy_mode.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The proxy configuration. Nothing here is logged: addresses, user names and passwords stay out of
// the log. The password lives in the protected credential store, never in the preferences store.
class ProxySettings
{
public:
    static constexpr auto keyProxyMode = "proxyMode";
    static constexpr auto keySetProxy = "setProxy";
    static constexpr auto keyProxyAddress = "proxyAddress";
    static constexpr auto keyProxyPort = "proxyPort";
    static constexpr auto keyEnableProxyAuthentication = "enableProxyAuthentication";
    static constexpr auto keyProxyUsername = "proxyUsername";
    static constexpr auto keyProxyPassword = "proxyPassword";
    static constexpr auto keyNoproxy = "noproxy";

    // NONE on Linux, SYSTEM on every other platform.
    static ProxyMode defaultProxyMode();

    static QCoro::Task<ProxyMode> loadProxyMode();
    static QCoro::Task<void> saveProxyMode(ProxyMode mode);
    static QCoro::Task<bool> loadSetProxy();

    static QCoro::Task<std::optional<QString>> loadProxyAddress();
    static QCoro::Task<void> saveProxyAddress(QString text);
    static QCoro::Task<std::optional<QString>> loadProxyPort();
    static QCoro::Task<void> saveProxyPort(QString text);
    static QCoro::Task<bool> loadEnableProxyAuthentication();
    static QCoro::Task<void> saveEnableProxyAuthentication(bool value);
    static QCoro::Task<std::optional<QString>> loadProxyUsername();
    static QCoro::Task<void> saveProxyUsername(QString text);
    static QCoro::Task<std::optional<QString>> loadProxyPassword();
    static QCoro::Task<void> saveProxyPassword(QString text);
    static QCoro::Task<std::optional<QString>> loadNoproxy();
    static QCoro::Task<void> saveNoproxy(QString text);

private:
    static std::optional<QString> _loadText(const char *key);
    static void _saveValue(const char *key, const QVariant &value);
};
