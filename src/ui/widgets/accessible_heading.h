#pragma once

class QWidget;

// Screen readers learn a widget's role from its accessible interface: a widget marked here (a label, as
// a rule) is announced as a heading.
class AccessibleHeading
{
public:
    static void mark(QWidget *widget);
    static bool isMarked(const QWidget *widget);
};
