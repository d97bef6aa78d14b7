#pragma once

#include <QAccessible>

class QWidget;

// Screen readers learn a widget's role from its accessible interface. A widget given a role here is
// announced with that role instead of its class's own: a label as a heading, a screen as a panel, a
// message box as an alert, a text button as a link. Its name stays what it shows (the accessible name,
// else the label's or the button's text), and a button keeps its press action.
class AccessibleRole
{
public:
    static void set(QWidget *widget, QAccessible::Role role);
    // The role given with set(); QAccessible::NoRole when none was.
    static QAccessible::Role of(const QWidget *widget);
};
