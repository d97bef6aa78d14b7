#pragma once

#include <functional>

class MainWindow;
class Screen;

// Steps the scenes share.

// Runs the event loop until `done` holds, at most `ms` milliseconds; false when time ran out.
bool spinUntil(const std::function<bool()> &done, int ms = 15000);
// Pushes `screen` over an empty page in `w`; nobody awaits it.
void showScreen(MainWindow &w, Screen *screen);
