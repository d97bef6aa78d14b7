#pragma once

#include <QString>

// An exclusive advisory lock on a lock file, held from construction to destruction.
// Serialises work on a shared file between threads and between processes.
class FileLock
{
public:
    explicit FileLock(const QString &lockFilePath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return _locked; }

private:
    bool _locked = false;
#ifdef _WIN32
    void *_handle = nullptr;
#else
    int _fd = -1;
#endif
};
