#include "base/file_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FileLock::FileLock(const QString &lockFilePath)
{
#ifdef _WIN32
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(lockFilePath.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    OVERLAPPED overlapped{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &overlapped)) {
        _handle = h;
        _locked = true;
    } else {
        CloseHandle(h);
    }
#else
    _fd = ::open(lockFilePath.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    _locked = rc == 0;
#endif
}

FileLock::~FileLock()
{
#ifdef _WIN32
    if (_handle) {
        OVERLAPPED overlapped{};
        UnlockFileEx(static_cast<HANDLE>(_handle), 0, MAXDWORD, MAXDWORD, &overlapped);
        CloseHandle(static_cast<HANDLE>(_handle));
    }
#else
    if (_fd >= 0) {
        if (_locked)
            ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
#endif
}
