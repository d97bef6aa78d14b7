#include "platform/file_picker.h"

namespace {
FilePicker *installedPicker = nullptr;
} // namespace

FilePicker *FilePicker::installed()
{
    return installedPicker;
}

void FilePicker::install(FilePicker *picker)
{
    installedPicker = picker;
}

QCoro::Task<std::optional<QString>> FilePicker::pickSaveFile(QString suggestedPath, QStringList, QWidget *)
{
    co_return std::optional<QString>(std::move(suggestedPath));
}
