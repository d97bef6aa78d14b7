#pragma once

#include "ui/styles/kyv_colors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

// The keyboard habits that the client's own buttons, switches and rows share.
class KeyboardFocus
{
public:
    // Whether a control shows its focus ring after `event`: when the keyboard or the program moved the
    // focus there, not after a click or a popup; a window that becomes active again keeps `shownBefore`.
    static bool showsRing(const QFocusEvent *event, bool shownBefore)
    {
        if (event->reason() == Qt::ActiveWindowFocusReason)
            return shownBefore;
        return event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason;
    }

    // Enter or Return pressed, not held down: presses the focused control.
    static bool isEnterPress(const QKeyEvent *event)
    {
        return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat();
    }

    // The focus ring: a rounded outline in the accent colour around `rect`.
    static void paintRing(QPainter &painter, const QRectF &rect, bool dark, qreal radius = 4)
    {
        paintRing(painter, rect, KyvColors::accent(dark), radius);
    }
    // The same in `color`: a control drawn in a colour of its own (a symbol button) rings in it.
    static void paintRing(QPainter &painter, const QRectF &rect, const QColor &color, qreal radius = 4)
    {
        painter.save();
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect, radius, radius);
        painter.restore();
    }
};
