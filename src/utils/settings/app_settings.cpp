#include "utils/settings/app_settings.h"

#include "utils/settings/settings_helper.h"

#include <QSettings>

namespace {
QString keyName(const char *key)
{
    return QString::fromLatin1(key);
}
} // namespace

bool AppSettings::_loadBool(const char *key, bool defaultValue)
{
    // When readBool gives no value, the default takes its place before logging, so the log shows
    // the value in effect and doesn't tell whether it was stored.
    const bool value = SettingsHelper::readBool(SettingsHelper::loadSharedPreferences(), keyName(key))
                           .value_or(defaultValue);
    SettingsHelper::logLoadedSetting(keyName(key), SettingsHelper::textForm(value));
    return value;
}

bool AppSettings::_saveBool(const char *key, bool value)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    const bool saved = SettingsHelper::store(settings, keyName(key), value);
    SettingsHelper::logSavedSetting(keyName(key), SettingsHelper::textForm(value), saved);
    return saved;
}

QCoro::Task<bool> AppSettings::loadFirstUsage()
{
    co_return _loadBool(keyFirstUsage, true);
}

QCoro::Task<bool> AppSettings::saveFirstUsage()
{
    co_return _saveBool(keyFirstUsage, false);
}

QCoro::Task<std::optional<bool>> AppSettings::loadWasDeviceSecuredLastTime()
{
    // This bypasses _loadBool because a default would hide the third state, "no value", which
    // differs from a stored false.
    const std::optional<bool> value = SettingsHelper::readBool(SettingsHelper::loadSharedPreferences(),
                                                               keyName(keyWasDeviceSecuredLastTime));
    SettingsHelper::logLoadedSetting(keyName(keyWasDeviceSecuredLastTime), SettingsHelper::textForm(value));
    co_return value;
}

QCoro::Task<bool> AppSettings::saveWasDeviceSecuredLastTime(bool value)
{
    co_return _saveBool(keyWasDeviceSecuredLastTime, value);
}

QCoro::Task<bool> AppSettings::loadSecureScreen()
{
    co_return _loadBool(keySecureScreen, true);
}

QCoro::Task<bool> AppSettings::saveSecureScreen(bool value)
{
    co_return _saveBool(keySecureScreen, value);
}

QCoro::Task<bool> AppSettings::loadConnectivityCheck()
{
    co_return _loadBool(keyConnectivityCheck, true);
}

QCoro::Task<bool> AppSettings::saveConnectivityCheck(bool value)
{
    co_return _saveBool(keyConnectivityCheck, value);
}

QCoro::Task<std::optional<QString>> AppSettings::loadEncodedConfig()
{
    const std::optional<QString> value =
        SettingsHelper::readString(SettingsHelper::loadSharedPreferences(), keyName(keyEncodedConfig));
    SettingsHelper::logLoadedSetting(keyName(keyEncodedConfig), SettingsHelper::textForm(value));
    co_return value;
}

QCoro::Task<bool> AppSettings::saveEncodedConfig(QString text)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    const bool saved = SettingsHelper::store(settings, keyName(keyEncodedConfig), text);
    SettingsHelper::logSavedSetting(keyName(keyEncodedConfig), text, saved);
    co_return saved;
}
