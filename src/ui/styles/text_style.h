#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

// A named text style: size and weight of the Roboto cut, colour (none: the user of the style sets it)
// and letter spacing (none: the font's default).
struct TextStyle
{
    int pixelSize = 15;
    int weight = 400;
    std::optional<QColor> color;
    std::optional<qreal> letterSpacing;

    QFont font() const;
    // The same style in another colour.
    TextStyle withColor(const QColor &c) const;
    TextStyle withSize(int size) const;
    // Sets the widget's font and, when the style has one, its text colour (window, button and
    // input text roles).
    void applyTo(QWidget *widget) const;
};
