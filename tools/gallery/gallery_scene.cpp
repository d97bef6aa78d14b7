#include "gallery_scene.h"

#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <qcoro/qcorotask.h>

void showScreen(MainWindow &w, Screen *screen)
{
    w.setRootWidget(new QWidget);
    [](Navigator *navigator, Screen *shown) -> QCoro::Task<void> {
        co_await navigator->push(shown);
    }(w.navigator(), screen);
}

void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
