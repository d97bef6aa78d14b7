#include "gallery_steps.h"

#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <qcoro/qcorotask.h>

bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void focusAsByTab(MainWindow &w, QWidget *widget)
{
    w.activateWindow();
    spinUntil([&w] { return QApplication::activeWindow() == &w; }, 2000);
    // Once the screens have given the focus to where they start.
    QApplication::processEvents();
    if (!widget)
        return;
    // Focus that came with the window's activation shows no ring; Tab's does.
    if (widget->hasFocus())
        widget->clearFocus();
    widget->setFocus(Qt::TabFocusReason);
}

void showScreen(MainWindow &w, Screen *screen)
{
    w.setRootWidget(new QWidget);
    [](Navigator *navigator, Screen *shown) -> QCoro::Task<void> {
        co_await navigator->push(shown);
    }(w.navigator(), screen);
}
