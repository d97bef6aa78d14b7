#pragma once

#include "app/home_page.h"
#include "ui/main_window.h"

#include <QTest>

#include <memory>

// The client's home page, whose start-up sequence begins as it is made, as the root of a new shown main
// window. False when the window is not shown.
inline bool showHomePage(std::unique_ptr<MainWindow> &window, HomePage *&home)
{
    window = std::make_unique<MainWindow>();
    home = new HomePage({});
    window->setRootWidget(home);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}
