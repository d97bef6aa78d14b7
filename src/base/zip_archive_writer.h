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

    // Blocks until the archive is at `path`. Raises std::runtime_error describing the failure.
    static void write(const QString &path, const QList<Entry> &entries);
    // write() on a background worker; the failure is raised to the awaiting caller.
    static QCoro::Task<void> writeInBackground(QString path, QList<Entry> entries);
};
