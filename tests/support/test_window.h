#pragma once

#include "ui/main_window.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <memory>

// A new 480 × 800 main window with an empty root page, shown into `window`. False when it is not shown.
inline bool showTestWindow(std::unique_ptr<MainWindow> &window)
{
    window = std::make_unique<MainWindow>();
    window->setRootWidget(new QWidget);
    window->resize(480, 800);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// Closes the window, and whoever awaited its screens resumes now, not never.
inline void closeTestWindow(std::unique_ptr<MainWindow> &window)
{
    window.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
