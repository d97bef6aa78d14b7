#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// General settings and engine state in the preferences store. Every load and save is logged; a save
// gives false when the store could not keep the value (the old one then stays), for the screens where
// the user changed it to say so.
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
    static QCoro::Task<bool> saveFirstUsage();
    static QCoro::Task<std::optional<bool>> loadWasDeviceSecuredLastTime();
    static QCoro::Task<bool> saveWasDeviceSecuredLastTime(bool value);
    static QCoro::Task<bool> loadSecureScreen();
    static QCoro::Task<bool> saveSecureScreen(bool value);
    static QCoro::Task<bool> loadConnectivityCheck();
    static QCoro::Task<bool> saveConnectivityCheck(bool value);
    static QCoro::Task<std::optional<QString>> loadEncodedConfig();
    static QCoro::Task<bool> saveEncodedConfig(QString text);

private:
    static bool _loadBool(const char *key, bool defaultValue);
    static bool _saveBool(const char *key, bool value);
};
