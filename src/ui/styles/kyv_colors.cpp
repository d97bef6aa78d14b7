#include "ui/styles/kyv_colors.h"

#include "model/client_customization.h"

#include <algorithm>
#include <cmath>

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

qreal KyvColors::relativeLuminance(const QColor &color)
{
    const auto linear = [](qreal channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal KyvColors::contrastRatio(const QColor &a, const QColor &b)
{
    const qreal first = relativeLuminance(a);
    const qreal second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor KyvColors::readableOn(const QColor &color, const QColor &background)
{
    if (!color.isValid() || !background.isValid() || contrastRatio(color, background) >= minimumTextContrast)
        return color;
    // Towards whichever end of the scale lies farther from the background.
    const QColor end =
        contrastRatio(QColor(Qt::white), background) >= contrastRatio(QColor(Qt::black), background)
            ? QColor(Qt::white)
            : QColor(Qt::black);
    const QColor from = color.toRgb();
    constexpr int steps = 100;
    QColor mixed = from;
    for (int step = 1; step <= steps; ++step) {
        const auto mix = [step](int a, int b) {
            return a + qRound((b - a) * qreal(step) / steps);
        };
        mixed = QColor(mix(from.red(), end.red()), mix(from.green(), end.green()),
                       mix(from.blue(), end.blue()), from.alpha());
        if (contrastRatio(mixed, background) >= minimumTextContrast)
            break;
    }
    return mixed;
}

QColor KyvColors::serviceColor(const QColor &color, bool dark)
{
    return dark ? readableOn(color, pageBackground(true)) : color;
}

QColor KyvColors::serviceColor(const ClientCustomization &customization)
{
    return serviceColor(customization.getBaseColor(), customization.useDarkColors());
}
