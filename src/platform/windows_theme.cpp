/*
 * Reads the registry afresh on each call under Windows, where a missing value defaults to 1,
 * meaning light; elsewhere it answers false.
 */
#include "platform/windows_theme.h"

#ifdef _WIN32
#include <QSettings>
#endif

bool WindowsTheme::appsUseDarkTheme()
{
#ifdef _WIN32
    QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    return false;
#endif
}
