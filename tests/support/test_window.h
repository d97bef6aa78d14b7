#pragma once

#include "ui/main_window.h"

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <memory>

// A new main window (480 × 800 unless `size` says otherwise) with an empty root page, shown into
// `window`. False when it is not shown.
inline bool showTestWindow(std::unique_ptr<MainWindow> &window, QSize size = QSize(480, 800))
{
    window = std::make_unique<MainWindow>();
    window->setRootWidget(new QWidget);
    window->resize(size);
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
