#pragma once

#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

// One picture of the gallery: `build` fills the main window in the light or the dark palette; `finish`,
// when given, runs after the picture was taken (to end a request, say).
struct GalleryScene
{
    QString name;
    std::function<void(MainWindow &, bool dark)> build;
    std::function<void(MainWindow &)> finish = {};
};

// Runs the event loop until `done` (at most 15 s): a screen that loads something before it is pictured.
inline void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shows `screen` above an empty root, as the navigator pushes it.
inline void push(MainWindow &w, Screen *screen)
{
    w.setRootWidget(new QWidget);
    [](Navigator *navigator, Screen *shown) -> QCoro::Task<void> {
        co_await navigator->push(shown);
    }(w.navigator(), screen);
}
