#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

// Tells the user that a setting they changed could not be saved, so that the value before it stays in
// effect: "Setting not saved" with its explanation, closed with Confirm.
class SettingNotSavedDialog
{
public:
    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> show(QWidget *context, bool dark);
};
