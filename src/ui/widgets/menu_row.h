#pragma once

#include "ui/widgets/keyboard_button.h"
#include "utils/localized_text.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

// One row of a menu page (settings, information, support), 10 of space around its content: ten parts of
// the width for an optional picture and the text in the body medium style, indented from the left, and
// one part for a small forward arrow, centred in it; a thin light-grey divider below, 15 in from both
// sides. The text follows the language. A tap anywhere on the row, Enter, Return or Space emits
// clicked(); with the keyboard focus it shows a ring.
class MenuRow : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    static constexpr int defaultIndent = 5;

    MenuRow(const LocalizedText &text, bool dark, int indent = defaultIndent, const QString &icon = QString(),
            QWidget *parent = nullptr);

    const QString &icon() const { return _icon; }
    // Where the text and the arrow are drawn in the row as it is now.
    QRect textArea() const;
    QRect arrowArea() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text's place in a row `width` wide, and the arrow's.
    QRect _textRect(int width) const;
    QRect _arrowRect(int width, int height) const;

    bool _dark;
    int _indent;
    QString _icon;
    QColor _foreground;
};
