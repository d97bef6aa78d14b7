#pragma once

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// Writes a standard zip archive whose entries are copies of files, compressed with deflate.
//
// The archive is written to a temporary file in the target's directory and renamed over the target only
// once it is complete, so a failure (a full disk, an unreadable file, a target held open elsewhere) leaves
// no half-written archive and keeps an archive that was there before. No temporary file outlives a call.
class ZipArchiveWriter
{
public:
    struct Entry
    {
        // The entry's name inside the archive.
        QString name;
        // The file whose bytes the entry holds.
        QString sourceFile;
    };

    // Blocks until the archive is at `path`. A name given twice holds the later file, in the first one's
    // place. Raises std::runtime_error describing the failure; an archive beyond the format's limits
    // without its 64-bit extension (more than 65535 entries, a file, its deflated bytes or the archive
    // larger than 4 GiB - 1 bytes) is refused so.
    static void write(const QString &path, const QList<Entry> &entries);
    // write() on a background worker; the failure is raised to the awaiting caller.
    static QCoro::Task<void> writeInBackground(QString path, QList<Entry> entries);
};
