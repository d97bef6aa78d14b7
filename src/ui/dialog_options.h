#pragma once

#include <QColor>

#include <optional>

// Where and how the navigator draws a dialog inside the main window.
struct DialogOptions
{
    // Width as a fraction of the window's width; 0 or less: the dialog's own size hint.
    double widthFraction = 0.8;
    // Height as a fraction of the window's height; absent: the dialog's height for its width.
    std::optional<double> heightFraction;
    // Qt::AlignCenter, or Qt::AlignLeft for a full-height side panel.
    Qt::Alignment alignment = Qt::AlignCenter;
    // A tap on the barrier beside the dialog closes it without result.
    bool barrierDismissible = false;
    // The veil over the window behind the dialog.
    QColor barrierColor = QColor(0, 0, 0, 138);
};
