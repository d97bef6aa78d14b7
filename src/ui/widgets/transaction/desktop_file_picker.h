#pragma once

#include "platform/file_picker.h"

// The desktop's file dialog, limited to files with the given extensions. It opens as a window of its
// own, modal for the application, and does not block the event loop while it is open.
class DesktopFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget *context) override;

    // The installed picker (FilePicker::install), else the one desktop picker of the process.
    static FilePicker &current();
};
