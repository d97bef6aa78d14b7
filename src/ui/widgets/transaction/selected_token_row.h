#pragma once

#include "ui/widgets/keyboard_button.h"

#include <QAbstractButton>

// The row of the selected key on the transaction screen, which holds the key's badge, texts and arrow.
// When the key may be changed it is a button: a tap anywhere on it, Enter, Return or Space emits
// clicked(), Tab reaches it and a ring shows while it has the keyboard focus. Otherwise it takes neither
// taps nor the focus.
class SelectedTokenRow : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    // The room around the row's content that the focus ring takes.
    static constexpr int ringRoom = 4;

    SelectedTokenRow(bool changeable, bool dark, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    bool _changeable;
    bool _dark;
};
