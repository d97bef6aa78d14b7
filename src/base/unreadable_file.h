#pragma once

#include <QString>

// A stored file that the client cannot read is never overwritten: it is kept beside its place as
// "<name>.unreadable-<UTC time>" (for support to look at), and the client starts a new one.
class UnreadableFile
{
public:
    static constexpr auto infix = ".unreadable-";

    // A free name for the copy of `path`: "<path>.unreadable-yyyyMMddTHHmmss.zzzZ", with "-1", "-2" ...
    // added when that name is taken.
    static QString asideName(const QString &path);
    // Renames `path` (a file, or a directory standing in its place) to asideName(path) and returns the new
    // path. Throws std::runtime_error when it cannot be renamed.
    static QString moveAside(const QString &path);
};
