#pragma once

// Reads the Windows app theme ("AppsUseLightTheme" in the user's Personalize registry key).
class WindowsTheme
{
public:
    // True when Windows apps use the dark theme; false elsewhere or when the value is missing.
    static bool appsUseDarkTheme();
};
