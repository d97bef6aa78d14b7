#pragma once

#include <QColor>
#include <QMargins>

#include <optional>

class QWidget;

// How a text entry is framed: density, inner margins, counter text and border.
struct InputDecoration
{
    bool isDense = false;
    QMargins contentPadding{12, 12, 12, 12};
    bool showCounter = true;
    bool hasBorder = true;
    std::optional<QColor> borderColor;
    std::optional<QColor> focusedBorderColor;
    qreal borderRadius = 4;

    // Applies density, inner margins and the frame to a QLineEdit, QTextEdit or QPlainTextEdit; other
    // widgets are left unchanged.
    void applyTo(QWidget *entry) const;
};
