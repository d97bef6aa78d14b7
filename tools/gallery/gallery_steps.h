#pragma once

#include <functional>

class MainWindow;
class QWidget;
class Screen;

// Steps the scenes share.

// Runs the event loop until `done` holds, at most `ms` milliseconds; false when time ran out.
bool spinUntil(const std::function<bool()> &done, int ms = 15000);
// Pushes `screen` over an empty page in `w`; nobody awaits it.
void showScreen(MainWindow &w, Screen *screen);
// Gives `widget` the keyboard focus as Tab does, in `w` made the active window (the one typed into), so
// that its focus ring shows.
void focusAsByTab(MainWindow &w, QWidget *widget);
