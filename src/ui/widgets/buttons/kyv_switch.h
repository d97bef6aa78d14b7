#pragma once

#include "ui/widgets/keyboard_button.h"

#include <QAbstractButton>

// An on/off switch: a rounded track with a white knob, the track in the accent blue while on and grey
// while off. Checkable: a click, Space, Enter or Return flips it and emits toggled(); with the keyboard
// focus it shows a ring. Screen readers read it as a checkable button with its accessible name.
class KyvSwitch : public KeyboardButton<QAbstractButton>
{
    Q_OBJECT

public:
    explicit KyvSwitch(bool dark, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _dark;
};
