#pragma once

#include <QFont>
#include <QString>

// The Roboto typeface in its regular and medium cuts, and the bold cut for texts in bold, carried in the
// binary's resources.
class KyvFonts
{
public:
    static constexpr auto regularResource = ":/fonts/Roboto-Regular.ttf";
    static constexpr auto mediumResource = ":/fonts/Roboto-Medium.ttf";
    static constexpr auto boldResource = ":/fonts/Roboto-Bold.ttf";

    // Loads the regular and medium cuts into the application's font database once and makes the regular
    // cut, 15 pixels, the application's default font. Needs a QGuiApplication. Returns true when both
    // loaded. The bold cut is loaded when a bold font is first asked for.
    static bool ensureLoaded();

    // The family names under which the cuts were registered ("Roboto" when loading failed, so that an
    // installed Roboto or the default font is used).
    static QString regularFamily();
    static QString mediumFamily();
    static QString boldFamily();

    // Roboto at `pixelSize` in the cut of `weight` (400 regular, 500 medium, 700 bold).
    static QFont font(int pixelSize, int weight);
};
