#pragma once

// The Linux desktop's colour-scheme preference.
class DesktopColorScheme
{
public:
    // True when the desktop prefers dark colours: the freedesktop settings portal's "color-scheme"
    // when the portal answers with a preference, else the brightness of the application palette.
    static bool prefersDark();
    // The portal's answer: 1 prefers dark, 2 prefers light, 0 no preference; -1 when it cannot be asked.
    static int portalColorScheme();
};
