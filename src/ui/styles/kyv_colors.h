#pragma once

#include <QColor>
#include <QRgb>

class ClientCustomization;

// The palette. Six colours plus white; every screen picks the light or the dark variant.
class KyvColors
{
public:
    static constexpr QRgb darkBlueGrey = 0xFF2F384E;  // page background (dark); text and icons (light)
    static constexpr QRgb panelGrey = 0xFF485160;     // title bar and drawer (dark); grey body text (light)
    static constexpr QRgb lightGrey = 0xFFEAEBED;     // title bar (light); dividers
    static constexpr QRgb veryLightGrey = 0xFFF0F0F1; // drawer background (light)
    static constexpr QRgb accentBlue = 0xFF0277A6;    // buttons, links, focused outlines, switch tracks
    static constexpr QRgb pressedGrey = 0xFFE3E3E3;   // overlay of a pressed drawer entry
    static constexpr QRgb white = 0xFFFFFFFF;
    static constexpr QRgb black = 0xFF000000;
    static constexpr QRgb errorRed = 0xFFE31A0B;     // defect messages and warnings
    static constexpr QRgb standardGrey = 0xFF9E9E9E; // the toolkit's standard grey (waiting animation)

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
    // `argb` with its alpha replaced by `opacity` (0..1).
    static QColor withOpacity(QRgb argb, qreal opacity);
    static QColor withOpacity(const QColor &color, qreal opacity);

    // Page body: dark blue-grey (dark) or white (light).
    static QColor pageBackground(bool dark);
    // Title bar: panel grey (dark) or light grey (light).
    static QColor titleBarBackground(bool dark);
    // Drawer: panel grey (dark) or very light grey (light).
    static QColor drawerBackground(bool dark);
    // Text and icons on the page: white (dark) or dark blue-grey (light).
    static QColor foreground(bool dark);
    // Secondary body text: white (dark) or panel grey (light).
    static QColor secondaryText(bool dark);
    // Filled buttons, links and focus outlines: white (dark) or accent blue (light).
    static QColor accent(bool dark);
    // Text on a filled button: dark blue-grey (dark) or white (light).
    static QColor onAccent(bool dark);

    // The least contrast that text needs against its background to read well (WCAG, normal text).
    static constexpr qreal minimumTextContrast = 4.5;
    // The relative luminance of `color` (its alpha ignored): 0 for black to 1 for white (WCAG).
    static qreal relativeLuminance(const QColor &color);
    // The contrast ratio of two colours: 1 for equal luminance to 21 for black against white (WCAG).
    static qreal contrastRatio(const QColor &a, const QColor &b);
    // `color` when its contrast against `background` reaches minimumTextContrast; otherwise `color` mixed
    // with white (on a dark background) or black (on a light one) in steps of one hundredth, the first mix
    // that reaches it (white or black itself on a background where no mix does). An invalid colour stays
    // invalid.
    static QColor readableOn(const QColor &color, const QColor &background);
    // A service's colour as its request screens draw it: text, outlines and the fill behind text in the
    // page background's colour. Unchanged on light pages; on dark pages made readable on the page
    // background, for a service's dark colour may be too dark for it.
    static QColor serviceColor(const QColor &color, bool dark);
    // The colour of the service of `customization` under its dark-mode rule.
    static QColor serviceColor(const ClientCustomization &customization);
};
