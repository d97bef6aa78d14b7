#include "base/zip_archive_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

using namespace Qt::StringLiterals;

// The archive's layout (the ZIP format, without its 64-bit extension): for each entry a local header, then
// the entry's bytes as raw deflate; then the central directory, one header for each entry, and the record
// that ends it. The local header is written first with its CRC and sizes still zero and written again
// once the data is written.
namespace {
// The most that the format's 32-bit sizes and offsets and its 16-bit counts and lengths hold.
constexpr quint64 maxSize = 0xFFFF'FFFF;
constexpr qsizetype maxEntries = 0xFFFF;
constexpr qsizetype maxNameSize = 0xFFFF;
// How much of a source file is read, and of deflate's output written, at a time.
constexpr qsizetype chunkSize = 64 * 1024;

constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endRecordSignature = 0x06054b50;
// 2.0: what deflate needs; made on Unix (3).
constexpr quint16 versionNeeded = 20;
constexpr quint16 versionMadeBy = (3 << 8) | 20;
// General-purpose flag bit 11: the name is UTF-8.
constexpr quint16 utf8Name = 1 << 11;
constexpr quint16 deflateMethod = 8;
// A regular file, rw-r--r--, in the high half of the external attributes, as Unix tools read them.
constexpr quint32 fileAttributes = 0100644u << 16;

std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// What both headers of an entry say about it.
struct Record
{
    QByteArray name; // UTF-8
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    // Where its local header starts.
    quint64 offset = 0;
};

void append16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void append32(QByteArray &bytes, quint64 value)
{
    Q_ASSERT(value <= maxSize);
    append16(bytes, quint16(value & 0xFFFF));
    append16(bytes, quint16(value >> 16));
}

// The fields from "version needed" to "extra field length", the same in both headers.
QByteArray sharedFields(const Record &record)
{
    QByteArray bytes;
    append16(bytes, versionNeeded);
    append16(bytes, utf8Name);
    append16(bytes, deflateMethod);
    append16(bytes, record.time);
    append16(bytes, record.date);
    append32(bytes, record.crc);
    append32(bytes, record.compressedSize);
    append32(bytes, record.size);
    append16(bytes, quint16(record.name.size()));
    append16(bytes, 0);
    return bytes;
}

QByteArray localHeader(const Record &record)
{
    QByteArray bytes;
    append32(bytes, localHeaderSignature);
    return bytes + sharedFields(record) + record.name;
}

QByteArray centralHeader(const Record &record)
{
    QByteArray bytes;
    append32(bytes, centralHeaderSignature);
    append16(bytes, versionMadeBy);
    bytes += sharedFields(record);
    append16(bytes, 0); // comment length
    append16(bytes, 0); // disk number
    append16(bytes, 0); // internal attributes
    append32(bytes, fileAttributes);
    append32(bytes, record.offset);
    return bytes + record.name;
}

QByteArray endRecord(qsizetype entries, quint64 directorySize, quint64 directoryOffset)
{
    QByteArray bytes;
    append32(bytes, endRecordSignature);
    append16(bytes, 0);                // this disk
    append16(bytes, 0);                // the disk where the directory starts
    append16(bytes, quint16(entries)); // on this disk
    append16(bytes, quint16(entries)); // in all
    append32(bytes, directorySize);
    append32(bytes, directoryOffset);
    append16(bytes, 0); // comment length
    return bytes;
}

// The MS-DOS date and time of `modified` in local time (to two seconds), within the years it holds.
void setModified(Record &record, const QDateTime &modified)
{
    const QDateTime local = modified.toLocalTime();
    QDate date = local.date();
    QTime time = local.time();
    if (!local.isValid() || date.year() < 1980) {
        date = QDate(1980, 1, 1);
        time = QTime(0, 0);
    } else if (date.year() > 2107) {
        date = QDate(2107, 12, 31);
        time = QTime(23, 59, 58);
    }
    record.date = quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    record.time = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

// The archive being written: every write checked, a failure raised with the archive's name.
class ArchiveFile
{
public:
    explicit ArchiveFile(QFile &file) : _file(file) {}

    quint64 position() const { return quint64(_file.pos()); }

    void write(const char *data, qsizetype size)
    {
        if (_file.write(data, size) != size)
            failWriting();
    }
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }

    // Writes over earlier bytes at `offset`, then goes on at the end.
    void writeAt(quint64 offset, const QByteArray &bytes)
    {
        const qint64 end = _file.pos();
        if (!_file.seek(qint64(offset)))
            failWriting();
        write(bytes);
        if (!_file.seek(end))
            failWriting();
    }

    // The last bytes reach the file here.
    void close()
    {
        if (!_file.flush())
            failWriting();
        _file.close();
        if (_file.error() != QFileDevice::NoError)
            failWriting();
    }

    // The archive's size would not fit in the format's offsets.
    [[noreturn]] void failTooLarge() const
    {
        fail(u"Cannot write the archive "_s + _file.fileName() +
             u": it would be larger than 4 GiB - 1 bytes, the most a zip archive holds"_s);
    }

private:
    [[noreturn]] void failWriting() const
    {
        fail(u"Cannot write the archive "_s + _file.fileName() + u": "_s + _file.errorString());
    }

    QFile &_file;
};

// A raw deflate stream (no zlib header or trailer), as a zip entry holds it.
class Deflater
{
public:
    explicit Deflater(const QString &entryName)
    {
        const int result =
            deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        if (result != Z_OK)
            fail(u"Cannot compress "_s + entryName + u": "_s + QString::fromUtf8(zError(result)));
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    z_stream stream{};
};

// Writes one entry at the archive's end: its local header and its source file's bytes, deflated, read a
// chunk at a time.
Record writeEntry(ArchiveFile &archive, const QString &name, const QString &sourceFile)
{
    Record record;
    record.name = name.toUtf8();
    if (record.name.size() > maxNameSize)
        fail(u"Cannot add "_s + name + u": its name is longer than 65535 bytes"_s);
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        fail(u"Cannot read "_s + sourceFile + u": "_s + source.errorString());
    setModified(record, source.fileTime(QFileDevice::FileModificationTime));
    record.offset = archive.position();
    if (record.offset > maxSize)
        archive.failTooLarge();
    archive.write(localHeader(record));

    Deflater deflater(name);
    z_stream &stream = deflater.stream;
    QByteArray input(chunkSize, Qt::Uninitialized);
    QByteArray output(chunkSize, Qt::Uninitialized);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const qint64 read = source.read(input.data(), chunkSize);
        if (read < 0)
            fail(u"Cannot read "_s + sourceFile + u": "_s + source.errorString());
        record.size += quint64(read);
        if (record.size > maxSize)
            fail(u"Cannot add "_s + name + u": "_s + sourceFile +
                 u" is larger than 4 GiB - 1 bytes, the most a zip archive holds"_s);
        record.crc =
            quint32(crc32(record.crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(read)));
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(read);
        // The end of the file is where nothing more was read.
        const int flush = read == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Until deflate leaves room in its output: then it has taken all the input.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(chunkSize);
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                fail(u"Cannot compress "_s + name);
            const qsizetype produced = chunkSize - qsizetype(stream.avail_out);
            record.compressedSize += quint64(produced);
            if (record.compressedSize > maxSize)
                fail(u"Cannot add "_s + name +
                     u": deflated, it is larger than 4 GiB - 1 bytes, the most a zip archive holds"_s);
            archive.write(output.constData(), produced);
        } while (stream.avail_out == 0);
    }
    archive.writeAt(record.offset, localHeader(record));
    return record;
}

// A later entry of a name already given replaces the earlier one's file, in the earlier one's place.
QList<ZipArchiveWriter::Entry> distinctNames(const QList<ZipArchiveWriter::Entry> &entries)
{
    QList<ZipArchiveWriter::Entry> distinct;
    QHash<QString, qsizetype> indexOfName;
    for (const ZipArchiveWriter::Entry &entry : entries) {
        if (const auto found = indexOfName.constFind(entry.name); found != indexOfName.cend()) {
            distinct[*found].sourceFile = entry.sourceFile;
        } else {
            indexOfName.insert(entry.name, distinct.size());
            distinct.append(entry);
        }
    }
    return distinct;
}

// Writes the whole archive into `file`, which is open and empty, and closes it.
void writeArchive(QFile &file, const QList<ZipArchiveWriter::Entry> &entries)
{
    ArchiveFile archive(file);
    QList<Record> records;
    for (const ZipArchiveWriter::Entry &entry : entries)
        records.append(writeEntry(archive, entry.name, entry.sourceFile));
    const quint64 directoryOffset = archive.position();
    for (const Record &record : records)
        archive.write(centralHeader(record));
    const quint64 directorySize = archive.position() - directoryOffset;
    if (directoryOffset > maxSize || directorySize > maxSize)
        archive.failTooLarge();
    archive.write(endRecord(records.size(), directorySize, directoryOffset));
    archive.close();
}
} // namespace

void ZipArchiveWriter::write(const QString &path, const QList<Entry> &entries)
{
    const QList<Entry> distinct = distinctNames(entries);
    if (distinct.size() > maxEntries)
        fail(u"Cannot write the archive "_s + path + u": "_s + QString::number(distinct.size()) +
             u" entries, more than the 65535 a zip archive holds"_s);
    const QFileInfo target(path);
    // Beside the target, so that the rename below stays on one file system and replaces it in one step.
    QTemporaryFile partial(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!partial.open())
        fail(u"Cannot create a file in "_s + target.absolutePath() + u": "_s + partial.errorString());
    const QString partialPath = partial.fileName();
    // Removed by `partial` on every way out, unless the rename has moved it.
    writeArchive(partial, distinct);

    std::error_code renameError;
    std::filesystem::rename(fileSystemPath(partialPath), fileSystemPath(target.absoluteFilePath()),
                            renameError);
    if (renameError)
        fail(u"Cannot replace "_s + path + u": "_s + QString::fromStdString(renameError.message()));
    partial.setAutoRemove(false);
}

QCoro::Task<void> ZipArchiveWriter::writeInBackground(QString path, QList<Entry> entries)
{
    // Failures come back as text: an exception cannot cross the worker's future.
    QFuture<QString> writing = QtConcurrent::run([path, entries]() -> QString {
        try {
            write(path, entries);
            return {};
        } catch (const std::exception &e) {
            const QString text = QString::fromUtf8(e.what());
            return text.isEmpty() ? u"Unknown failure"_s : text;
        }
    });
    const QString failure = co_await writing;
    if (!failure.isEmpty())
        fail(failure);
}
