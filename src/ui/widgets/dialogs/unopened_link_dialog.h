#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <qcoro/qcorotask.h>

// Told when no program on the device opens a link (a web page, a telephone number, a mail address): the
// address as text to select, a button that copies it to the clipboard, and OK, which (like Enter and the
// back action) closes the dialog.
class SelectableText;

class UnopenedLinkDialog : public KyvDialog
{
    Q_OBJECT

public:
    explicit UnopenedLinkDialog(const QString &url, bool dark = darkModeOn(), QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> show(QWidget *context, QString url);
    using KyvDialog::show;

    const QString &url() const { return _url; }
    SelectableText *addressText() const { return _address; }
    KyvButton *copyButton() const { return _copy; }

private:
    QString _url;
    SelectableText *_address;
    KyvButton *_copy;
};
