#pragma once

#include <QStringList>

#include <memory>

class MainWindow;
class HomePage;

// The application root: on a phone the screen's orientations and status bar, then the main window with the
// home page, the texts of the preferred language (followed while the client runs) and the typeface. Runs the
// start-up sequence once shown. While it lives, the support mail dialog and the dialog for links that nothing
// on the device opens are shown in its window.
class KYVClientApplication
{
public:
    explicit KYVClientApplication(QStringList arguments);
    ~KYVClientApplication();

    // Shows the window and starts the start-up sequence. A desktop started with a request link quits the
    // event loop with exit code 0 once that request has ended.
    void run();

    MainWindow *window() const { return _window.get(); }
    HomePage *homePage() const { return _homePage; }

    // The names that decide the per-user data directories.
    static void setApplicationNames();

private:
    std::unique_ptr<MainWindow> _window;
    HomePage *_homePage = nullptr;
};
