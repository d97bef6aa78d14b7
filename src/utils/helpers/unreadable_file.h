#pragma once

#include <QString>

// A stored file that the client cannot read is never overwritten: it is kept beside its place as
// "<name>.unreadable-<UTC time>" (for support to look at), and the client starts a new one.
class UnreadableFile
{
public:
    static constexpr auto infix = ".unreadable-";

    // Renames `path` to "<path>.unreadable-yyyyMMddTHHmmss.zzzZ" ("-2", "-3" ... added when that name is
    // taken) and returns the new path. Throws std::runtime_error when the file cannot be renamed.
    static QString moveAside(const QString &path);
};
