#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <QList>

class LinkParagraph;

// The desktop's way to a support mail with the log data: what the logs hold and four steps, the first
// with the link "export" that saves both logs as one zip file, the second with a link showing the
// recipient that opens the mail program with the recipient, the subject and the start of the body; a
// Confirm button closes the dialog. 90 % of the window's width.
//
// Exporting asks where to save, offering the documents directory and the application's name without
// blanks followed by "Log.zip"; then it writes the zip on a background worker while the waiting
// animation shows, and tells the path when done, or that the export failed (with the path) when not.
class SupportMailDialog : public KyvDialog
{
    Q_OBJECT

public:
    SupportMailDialog(const QString &recipient, const QString &subject, const QString &appLog,
                      const QString &sdkLog, bool dark = darkModeOn(), QWidget *parent = nullptr);

    const QString &recipient() const { return _recipient; }
    const QString &subject() const { return _subject; }
    const QString &appLog() const { return _appLog; }
    const QString &sdkLog() const { return _sdkLog; }
    LinkParagraph *exportLink() const { return _exportLink; }
    LinkParagraph *mailLink() const { return _mailLink; }
    KyvButton *confirmButton() const { return okButton(); }

    // The zip file offered for the export, with the platform's path separators.
    static QString zipFilePath();
    // "mailto:" with the recipient, the subject and the body, each encoded so that no text of theirs can
    // add or change a part of the link.
    static QString mailtoLink(const QString &recipient, const QString &subject, const QString &body);

    QWidget *initialFocusWidget() override;

signals:
    // An export has ended and its dialog (success or failure) was closed.
    void exportFinished();

private:
    GuardedTask<void> _exportZipFile(QString appLog, QString sdkLog);
    GuardedTask<void> _writeZipFile(QString path, QString appLog, QString sdkLog);
    void _openMailProgram();
    QWidget *_step(int number, QWidget *text);
    QLabel *_paragraph(const LocalizedText &text, const QString &name, bool bold = false);

    QString _recipient;
    QString _subject;
    QString _appLog;
    QString _sdkLog;
    bool _dark;
    bool _exporting = false;
    LinkParagraph *_exportLink;
    LinkParagraph *_mailLink;
};
