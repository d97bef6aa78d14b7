#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

// An entry of a zip archive as libzip reads it: a reader independent of the client's writer.
struct ZipEntry
{
    // The name by the zip rules: taken as UTF-8 only where the entry is marked so, as CP 437 otherwise.
    QString name;
    QByteArray content;
    // The compression method (libzip's ZIP_CM_*).
    quint16 method = 0;
    QDateTime modified;

    // The entries of the archive at `path`, in the order of its central directory, checked for
    // consistency (each local header against the directory) and every content against its CRC. Empty
    // when the archive cannot be opened or an entry cannot be read.
    static QList<ZipEntry> read(const QString &path);
};
