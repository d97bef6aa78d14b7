/*
 * Builds the exception text once and sorts failures by primary code, so all extended variants of a
 * code get the same answer.
 */
#include "model/database/sqlite_exception.h"

#include <sqlite3.h>

SqliteException::SqliteException(int extendedResultCode, const QString &message)
    : std::runtime_error(
          QStringLiteral("SqliteException(%1): %2").arg(extendedResultCode).arg(message).toStdString())
    , _extendedResultCode(extendedResultCode)
{}

bool SqliteException::isTransient() const
{
    // For example 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY. A constraint failure is
    // neither transient nor damage.
    switch (resultCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

bool SqliteException::isDamage() const
{
    return resultCode() == SQLITE_CORRUPT || resultCode() == SQLITE_NOTADB;
}
