#pragma once

#include <QString>

#include <stdexcept>

// A failure reported by SQLite, passed on untranslated: the result code, the extended result code and
// SQLite's own message.
class SqliteException : public std::runtime_error
{
public:
    SqliteException(int extendedResultCode, const QString &message);

    // The primary result code, for example SQLITE_CONSTRAINT.
    int resultCode() const { return _extendedResultCode & 0xff; }
    // The extended result code, for example SQLITE_CONSTRAINT_PRIMARYKEY.
    int extendedResultCode() const { return _extendedResultCode; }

    // True for failures that say nothing about the file's content and may pass: another process holds
    // the file, the disk is full, the file cannot be reached or written, memory ran out.
    bool isTransient() const;
    // True when SQLite found the file's content damaged (SQLITE_CORRUPT) or no database at all
    // (SQLITE_NOTADB).
    bool isDamage() const;

private:
    int _extendedResultCode;
};
