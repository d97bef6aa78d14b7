#pragma once

// The Linux desktop's colour-scheme preference.
class DesktopColorScheme
{
public:
    // True when the desktop prefers dark colours: the freedesktop settings portal's "color-scheme"
    // when the portal answers with a preference, else the brightness of the application palette.
    static bool prefersDark();
    // The same for a portal answer asked for already (on any thread): the palette decides when it is not
    // 1 or 2. UI thread only.
    static bool prefersDark(int portalScheme);
    // The portal's answer: 1 prefers dark, 2 prefers light, 0 no preference; -1 when it cannot be asked.
    // May be called on any thread once the application object exists.
    static int portalColorScheme();
};
