/*
 * Converts a style into a QFont through KyvFonts and applies it to widgets; the with… methods
 * return changed copies and leave the original untouched.
 */
#include "ui/styles/text_style.h"

#include "ui/styles/kyv_fonts.h"

#include <QPalette>
#include <QWidget>

QFont TextStyle::font() const
{
    QFont f = KyvFonts::font(pixelSize, weight);
    if (letterSpacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return f;
}

TextStyle TextStyle::withColor(const QColor &c) const
{
    TextStyle style = *this;
    style.color = c;
    return style;
}

TextStyle TextStyle::withSize(int size) const
{
    TextStyle style = *this;
    style.pixelSize = size;
    return style;
}

void TextStyle::applyTo(QWidget *widget) const
{
    widget->setFont(font());
    if (!color)
        return;
    QPalette palette = widget->palette();
    // Setting all three colour groups keeps the text colour the same when the window is inactive
    // or the widget disabled.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, *color);
        palette.setColor(QPalette::Inactive, role, *color);
        palette.setColor(QPalette::Disabled, role, *color);
    }
    widget->setPalette(palette);
}
