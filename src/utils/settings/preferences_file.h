#pragma once

#include <QString>

#include <functional>

class QSettings;

// Replaces the preferences file whole or not at all. The store itself rewrites its file in place and does
// not notice a write cut short (a full disk leaves the first lines and an unfinished value, and the store
// reports success), so every change goes through here instead: the new content is written to a file of
// its own beside the old one, read back and compared, flushed to disk and renamed into place. When any of
// this fails the old file stays as it was.
class PreferencesFile
{
public:
    using Change = std::function<void(QSettings &draft)>;

    // Applies `change` to a copy of what `current` holds and puts the result in place of its file; `current`
    // then reads the new file. Returns an empty text on success, else why the file was left alone. The
    // cross-process lock is the one the store takes for its own writes, so that writers do not lose each
    // other's keys.
    static QString replace(QSettings &current, const Change &change);
};
