#include "utils/settings/proxy_settings.h"

#include "base/kyv_logger.h"
#include "platform/credential_store.h"
#include "platform/kyv_client.h"
#include "utils/settings/settings_helper.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    // Created on the first call and shared by all later ones.
    static const KyvLogger l = KyvLogger::getLogger(u"ProxySettings"_s);
    return l;
}

QString keyName(const char *key)
{
    return QString::fromLatin1(key);
}
} // namespace

ProxyMode ProxySettings::defaultProxyMode()
{
    // This applies only while no mode is stored; a stored mode takes precedence on each platform.
    return KyvClient::isLinux() ? ProxyMode::NONE : ProxyMode::SYSTEM;
}

std::optional<QString> ProxySettings::_loadText(const char *key)
{
    return SettingsHelper::readString(SettingsHelper::loadSharedPreferences(), keyName(key));
}

bool ProxySettings::_saveValue(const char *key, const QVariant &value)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    // The value itself never reaches the log.
    const bool saved = SettingsHelper::store(settings, keyName(key), value);
    if (!saved)
        logger().error(u"Failed to save setting "_s + keyName(key));
    return saved;
}

QCoro::Task<ProxyMode> ProxySettings::loadProxyMode()
{
    const std::optional<QString> stored = _loadText(keyProxyMode);
    // The default stands in for a missing entry only. A stored but unrecognised text becomes NONE,
    // even where the default would be SYSTEM.
    co_return stored ? proxyModeFromString(*stored) : defaultProxyMode();
}

QCoro::Task<bool> ProxySettings::saveProxyMode(ProxyMode mode)
{
    co_return _saveValue(keyProxyMode, proxyModeName(mode));
}

QCoro::Task<bool> ProxySettings::loadSetProxy()
{
    co_return SettingsHelper::readBool(SettingsHelper::loadSharedPreferences(), keyName(keySetProxy))
        .value_or(false);
}

QCoro::Task<std::optional<QString>> ProxySettings::loadProxyAddress()
{
    co_return _loadText(keyProxyAddress);
}

QCoro::Task<bool> ProxySettings::saveProxyAddress(QString text)
{
    co_return _saveValue(keyProxyAddress, text);
}

QCoro::Task<std::optional<QString>> ProxySettings::loadProxyPort()
{
    co_return _loadText(keyProxyPort);
}

QCoro::Task<bool> ProxySettings::saveProxyPort(QString text)
{
    co_return _saveValue(keyProxyPort, text);
}

QCoro::Task<bool> ProxySettings::loadEnableProxyAuthentication()
{
    co_return SettingsHelper::readBool(SettingsHelper::loadSharedPreferences(),
                                       keyName(keyEnableProxyAuthentication))
        .value_or(false);
}

QCoro::Task<bool> ProxySettings::saveEnableProxyAuthentication(bool value)
{
    co_return _saveValue(keyEnableProxyAuthentication, value);
}

QCoro::Task<std::optional<QString>> ProxySettings::loadProxyUsername()
{
    co_return _loadText(keyProxyUsername);
}

QCoro::Task<bool> ProxySettings::saveProxyUsername(QString text)
{
    co_return _saveValue(keyProxyUsername, text);
}

QCoro::Task<std::optional<QString>> ProxySettings::loadProxyPassword()
{
    const QString key = keyName(keyProxyPassword);
    std::optional<QString> password = co_await CredentialStore::read(key);
    if (password)
        co_return password;

    // An earlier version kept the password in the preferences store: move it to the credential store.
    // The old value is removed only once the credential store holds it, so it is never lost.
    const std::optional<QString> legacy = _loadText(keyProxyPassword);
    if (!legacy)
        co_return std::nullopt;
    const QString value = *legacy;
    const bool moved = co_await CredentialStore::write(key, value);
    if (moved) {
        if (SettingsHelper::remove(SettingsHelper::loadSharedPreferences(), key))
            logger().info(u"Moved the proxy password to the credential store"_s);
    }
    co_return legacy;
}

QCoro::Task<bool> ProxySettings::saveProxyPassword(QString text)
{
    const QString key = keyName(keyProxyPassword);
    const bool written = co_await CredentialStore::write(key, text);
    if (!written)
        logger().error(u"Failed to save setting "_s + key);
    co_return written;
}

QCoro::Task<std::optional<QString>> ProxySettings::loadNoproxy()
{
    co_return _loadText(keyNoproxy);
}

QCoro::Task<bool> ProxySettings::saveNoproxy(QString text)
{
    co_return _saveValue(keyNoproxy, text);
}
