/*
 * Keeps one process-wide picker pointer that install() replaces and installed() hands out.
 */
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
