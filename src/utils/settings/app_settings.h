/*
 * Declares a purely static interface to the stored settings: the class has no data members, so
 * each call goes to the store through coroutines that wrap the two private boolean helpers or read
 * directly.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// General settings and engine state in the preferences store. Every load and save is logged.
class AppSettings
{
public:
    // These strings are the names in the store. Renaming one would leave values already saved
    // under the old name unread.
    static constexpr auto keyFirstUsage = "firstUsage";
    static constexpr auto keyWasDeviceSecuredLastTime = "wasDeviceSecuredLastTime";
    static constexpr auto keySecureScreen = "secureScreen";
    static constexpr auto keyConnectivityCheck = "connectivityCheck";
    static constexpr auto keyEncodedConfig = "encodedConfig";

    static QCoro::Task<bool> loadFirstUsage();
    static QCoro::Task<void> saveFirstUsage();
    // Empty when no value could be read, so callers must handle three outcomes.
    static QCoro::Task<std::optional<bool>> loadWasDeviceSecuredLastTime();
    static QCoro::Task<void> saveWasDeviceSecuredLastTime(bool value);
    static QCoro::Task<bool> loadSecureScreen();
    static QCoro::Task<void> saveSecureScreen(bool value);
    static QCoro::Task<bool> loadConnectivityCheck();
    static QCoro::Task<void> saveConnectivityCheck(bool value);
    static QCoro::Task<std::optional<QString>> loadEncodedConfig();
    static QCoro::Task<void> saveEncodedConfig(QString text);

private:
    static bool _loadBool(const char *key, bool defaultValue);
    static void _saveBool(const char *key, bool value);
};
