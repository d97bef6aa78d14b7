#pragma once

#include <optional>

// The platform flags: which operating system the client runs on, computed once on first use.
// Tests can simulate another platform so that the Windows and phone paths run here too.
class KyvClient
{
public:
    enum class Platform
    {
        Linux,
        Windows,
        Android,
        IOS,
        Other
    };

    static Platform platform();
    static bool isIOS() { return platform() == Platform::IOS; }
    static bool isAndroid() { return platform() == Platform::Android; }
    static bool isLinux() { return platform() == Platform::Linux; }
    static bool isWindows() { return platform() == Platform::Windows; }
    static bool isDesktopClient() { return isWindows() || isLinux(); }
    static bool isMobileClient() { return isAndroid() || isIOS(); }

    // Test hook: answer as if running on `platform` until reset with std::nullopt.
    static void simulatePlatformForTesting(std::optional<Platform> platform);

private:
    static Platform _detect();
};

// The process-wide dark-mode flag, set once in main before the first screen is built.
bool darkModeOn();
void setDarkModeOn(bool on);
