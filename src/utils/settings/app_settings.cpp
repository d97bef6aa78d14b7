/*
 * Reads and writes single preference values through SettingsHelper and logs each of them. The
 * plain booleans go through _loadBool and _saveBool, while values whose absence matters to the
 * caller are read directly and returned as optionals. No coroutine here awaits anything, so a body
 * that has begun runs to its end without suspending. A failed save shows up in the log only,
 * because the save methods return nothing.
 */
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

void AppSettings::_saveBool(const char *key, bool value)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    // store() is an argument of the logging call, so the write happens before the log entry is
    // made and its result goes into that entry.
    SettingsHelper::logSavedSetting(keyName(key), SettingsHelper::textForm(value),
                                    SettingsHelper::store(settings, keyName(key), value));
}

QCoro::Task<bool> AppSettings::loadFirstUsage()
{
    co_return _loadBool(keyFirstUsage, true);
}

QCoro::Task<void> AppSettings::saveFirstUsage()
{
    // Saving only ever clears the flag: loadFirstUsage() gives true until false has been stored.
    _saveBool(keyFirstUsage, false);
    co_return;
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

QCoro::Task<void> AppSettings::saveWasDeviceSecuredLastTime(bool value)
{
    _saveBool(keyWasDeviceSecuredLastTime, value);
    co_return;
}

QCoro::Task<bool> AppSettings::loadSecureScreen()
{
    co_return _loadBool(keySecureScreen, true);
}

QCoro::Task<void> AppSettings::saveSecureScreen(bool value)
{
    _saveBool(keySecureScreen, value);
    co_return;
}

QCoro::Task<bool> AppSettings::loadConnectivityCheck()
{
    co_return _loadBool(keyConnectivityCheck, true);
}

QCoro::Task<void> AppSettings::saveConnectivityCheck(bool value)
{
    _saveBool(keyConnectivityCheck, value);
    co_return;
}

QCoro::Task<std::optional<QString>> AppSettings::loadEncodedConfig()
{
    const std::optional<QString> value =
        SettingsHelper::readString(SettingsHelper::loadSharedPreferences(), keyName(keyEncodedConfig));
    SettingsHelper::logLoadedSetting(keyName(keyEncodedConfig), SettingsHelper::textForm(value));
    co_return value;
}

QCoro::Task<void> AppSettings::saveEncodedConfig(QString text)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    SettingsHelper::logSavedSetting(keyName(keyEncodedConfig), text,
                                    SettingsHelper::store(settings, keyName(keyEncodedConfig), text));
    co_return;
}
