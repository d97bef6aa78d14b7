#pragma once

#include "ui/widgets/keyboard_focus.h"

#include <QFocusEvent>
#include <QKeyEvent>

// A button of the client's own (`Base` is QAbstractButton or one of its kinds) with the shared keyboard
// habits: Enter or Return presses it, and it remembers whether its focus came from the keyboard, so that
// its paintEvent can draw the focus ring only then.
template <class Base>
class KeyboardButton : public Base
{
public:
    using Base::Base;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (KeyboardFocus::isEnterPress(event)) {
            this->click();
            return;
        }
        Base::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        _focusVisible = KeyboardFocus::showsRing(event, _focusVisible);
        Base::focusInEvent(event);
    }

    // Whether the focus ring shows while the button has the focus; a button that is to show it when it
    // already has the focus as its window first opens sets this in its constructor.
    bool _focusVisible = false;
};
