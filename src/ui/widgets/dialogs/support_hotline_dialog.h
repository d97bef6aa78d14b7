#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <qcoro/qcorotask.h>

// Shown on desktops for a service's telephone support: "Hotline", the advice to call, the number in the
// large header style (selectable with mouse and keyboard, to copy it) and a Confirm button that (like Enter
// and the back action) closes the dialog. 90 % of the window's width.
class SelectableText;

class SupportHotlineDialog : public KyvDialog
{
    Q_OBJECT

public:
    explicit SupportHotlineDialog(const QString &hotline, bool dark = darkModeOn(),
                                  QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> show(QWidget *context, QString hotline);
    using KyvDialog::show;

    const QString &hotline() const { return _hotline; }
    SelectableText *numberText() const { return _number; }
    KyvButton *confirmButton() const { return okButton(); }

private:
    QString _hotline;
    SelectableText *_number;
};
