/*
 * Paints its own background and puts the first-show work on a zero timer that skips closed
 * screens.
 */
#include "ui/screen.h"

#include <QPointer>
#include <QTimer>

Screen::Screen(QWidget *parent) : Route(parent)
{
    setAutoFillBackground(true);
}

void Screen::showEvent(QShowEvent *event)
{
    Route::showEvent(event);
    if (_shown)
        return;
    _shown = true;
    QTimer::singleShot(0, this, [this] {
        if (!isClosed())
            afterFirstShow();
    });
}
