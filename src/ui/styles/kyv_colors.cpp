/*
 * Maps each role of the interface to a palette constant for the dark or light variant, and derives
 * translucent versions of a colour.
 */
#include "ui/styles/kyv_colors.h"

QColor KyvColors::withOpacity(QRgb argb, qreal opacity)
{
    return withOpacity(QColor::fromRgba(argb), opacity);
}

QColor KyvColors::withOpacity(const QColor &color, qreal opacity)
{
    QColor c = color;
    // Replaces the existing alpha instead of multiplying it; out-of-range values are clamped, so
    // 1.5 becomes 1.
    c.setAlphaF(static_cast<float>(qBound<qreal>(0.0, opacity, 1.0)));
    return c;
}

QColor KyvColors::pageBackground(bool dark)
{
    return color(dark ? darkBlueGrey : white);
}

QColor KyvColors::titleBarBackground(bool dark)
{
    return color(dark ? panelGrey : lightGrey);
}

QColor KyvColors::drawerBackground(bool dark)
{
    return color(dark ? panelGrey : veryLightGrey);
}

QColor KyvColors::foreground(bool dark)
{
    return color(dark ? white : darkBlueGrey);
}

QColor KyvColors::secondaryText(bool dark)
{
    // In dark mode this equals foreground(); the two differ just in light mode.
    return color(dark ? white : panelGrey);
}

QColor KyvColors::accent(bool dark)
{
    return color(dark ? white : accentBlue);
}

QColor KyvColors::onAccent(bool dark)
{
    return color(dark ? darkBlueGrey : white);
}
