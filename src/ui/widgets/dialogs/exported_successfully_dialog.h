#pragma once

#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <qcoro/qcorotask.h>

// Told once the log data is saved as a zip file: "Exported successfully", where the file is (as text the
// user can select and copy, also with the keyboard), the advice to attach it to the mail, and a Confirm
// button that (like Enter and the back action) closes the dialog.
class SelectableText;

class ExportedSuccessfullyDialog : public KyvDialog
{
    Q_OBJECT

public:
    explicit ExportedSuccessfullyDialog(const QString &zipFilePath, bool dark = darkModeOn(),
                                        QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` and resumes when the user has closed it.
    static QCoro::Task<void> show(QWidget *context, QString zipFilePath);
    using KyvDialog::show;

    const QString &zipFilePath() const { return _zipFilePath; }
    SelectableText *pathText() const { return _path; }
    KyvButton *confirmButton() const { return okButton(); }

private:
    QString _zipFilePath;
    SelectableText *_path;
};
