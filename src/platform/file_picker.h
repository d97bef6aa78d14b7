#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// The host's file picker: offers the user files with the given extensions and answers the path of the
// one file picked, or nothing when the user cancels; and asks where to save a file, offering a suggested
// path. The desktop dialog is used unless another picker is installed (tests install one that answers a
// path without showing a dialog).
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // `extensions` without the dot ("jpg", "pdf"). `context` is the widget on whose window the picker
    // opens; it may be destroyed while the picker is open.
    virtual QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget *context) = 0;

    // The path to save a file with one of `extensions` at, starting from `suggestedPath`; nothing when the
    // user cancels. A picker that cannot ask answers `suggestedPath` itself.
    virtual QCoro::Task<std::optional<QString>> pickSaveFile(QString suggestedPath, QStringList extensions,
                                                             QWidget *context);

    // The installed picker, or nullptr when none is.
    static FilePicker *installed();
    // Installs `picker` (not owned; nullptr removes it). UI thread only.
    static void install(FilePicker *picker);
};
