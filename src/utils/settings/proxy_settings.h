#pragma once

#include "utils/settings/proxy_mode.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The proxy configuration. Nothing here is logged: addresses, user names and passwords stay out of
// the log. The password lives in the protected credential store, never in the preferences store. A save
// gives false when the value could not be kept (for the password: the credential store cannot be
// reached), so that the form can tell the user.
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
    static QCoro::Task<bool> saveProxyMode(ProxyMode mode);
    static QCoro::Task<bool> loadSetProxy();

    static QCoro::Task<std::optional<QString>> loadProxyAddress();
    static QCoro::Task<bool> saveProxyAddress(QString text);
    static QCoro::Task<std::optional<QString>> loadProxyPort();
    static QCoro::Task<bool> saveProxyPort(QString text);
    static QCoro::Task<bool> loadEnableProxyAuthentication();
    static QCoro::Task<bool> saveEnableProxyAuthentication(bool value);
    static QCoro::Task<std::optional<QString>> loadProxyUsername();
    static QCoro::Task<bool> saveProxyUsername(QString text);
    static QCoro::Task<std::optional<QString>> loadProxyPassword();
    static QCoro::Task<bool> saveProxyPassword(QString text);
    static QCoro::Task<std::optional<QString>> loadNoproxy();
    static QCoro::Task<bool> saveNoproxy(QString text);

private:
    static std::optional<QString> _loadText(const char *key);
    static bool _saveValue(const char *key, const QVariant &value);
};
