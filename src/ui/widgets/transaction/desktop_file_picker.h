#pragma once

#include "platform/file_picker.h"

class QFileDialog;

// The desktop's file dialogs, limited to files with the given extensions. Each opens as a window of its
// own, modal for the application, and does not block the event loop while it is open.
class DesktopFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget *context) override;
    QCoro::Task<std::optional<QString>> pickSaveFile(QString suggestedPath, QStringList extensions,
                                                     QWidget *context) override;

    // The installed picker (FilePicker::install), else the one desktop picker of the process.
    static FilePicker &current();

private:
    // Shows a dialog for `extensions` and answers the one file chosen.
    static QCoro::Task<std::optional<QString>> _run(QStringList extensions, QWidget *context, bool save,
                                                    QString suggestedPath);
};
