#pragma once

#include <QFont>
#include <QString>

// The Roboto typeface in its regular and medium cuts, carried in the binary's resources.
class KyvFonts
{
public:
    static constexpr auto regularResource = ":/fonts/Roboto-Regular.ttf";
    static constexpr auto mediumResource = ":/fonts/Roboto-Medium.ttf";

    // Starts reading the system's font configuration on a thread of its own that runs only when a processor
    // would otherwise be idle, so that it never holds up the start-up; preload() waits for it rather than
    // reading it a second time. Needs no application object: the first thing main() does. Does nothing where
    // the system has no such configuration to read ahead.
    static void readSystemConfigurationAhead();
    // Loads both cuts into the application's font database once and makes the regular cut, 15 pixels,
    // the application's default font. Needs a QGuiApplication. Returns true when both cuts loaded.
    static bool ensureLoaded();
    // Starts loading both cuts on another thread, so that the font database is ready by the first text;
    // the first use of this class waits for it and sets the default font. Needs a QGuiApplication.
    static void preload();

    // The family names under which the cuts were registered ("Roboto" when loading failed, so that an
    // installed Roboto or the default font is used).
    static QString regularFamily();
    static QString mediumFamily();

    // Roboto at `pixelSize` in the cut of `weight` (400 regular, 500 medium).
    static QFont font(int pixelSize, int weight);
};
