#pragma once

#include "ui/widgets/keyboard_button.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

// One row of a menu page (settings, information, support): an optional picture in front, the text in
// the body medium style indented from the left, a small forward arrow at the end and a thin light-grey
// divider below, 15 in from both sides. A tap anywhere on the row, Enter, Return or Space emits
// clicked(); with the keyboard focus it shows a ring.
class MenuRow : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    static constexpr int defaultIndent = 5;

    MenuRow(const QString &text, bool dark, int indent = defaultIndent, const QString &icon = QString(),
            QWidget *parent = nullptr);

    const QString &icon() const { return _icon; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text's place in a row `width` wide.
    QRect _textRect(int width) const;

    bool _dark;
    int _indent;
    QString _icon;
    QColor _foreground;
};
