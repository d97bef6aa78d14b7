#include "base/zip_archive_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {
// The path as libzip takes it: UTF-8 on Windows, the file system's encoding elsewhere.
QByteArray nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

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

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Writes the archive into `file`, which exists (empty) and is replaced as a whole by libzip on closing.
void writeArchive(const QString &file, const QList<ZipArchiveWriter::Entry> &entries)
{
    int openError = 0;
    zip_t *archive = zip_open(nativePath(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        fail(u"Cannot create the archive "_s + file + u": "_s + text);
    }
    for (const ZipArchiveWriter::Entry &entry : entries) {
        // The file is read when the archive is closed; reading it from its start to its end then.
        zip_source_t *source = zip_source_file(archive, nativePath(entry.sourceFile).constData(), 0, -1);
        if (!source) {
            const QString text = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            fail(u"Cannot read "_s + entry.sourceFile + u": "_s + text);
        }
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            const QString text = zipErrorText(zip_get_error(archive));
            zip_source_free(source);
            zip_discard(archive);
            fail(u"Cannot add "_s + entry.name + u": "_s + text);
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
            const QString text = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            fail(u"Cannot compress "_s + entry.name + u": "_s + text);
        }
    }
    if (zip_close(archive) != 0) {
        const QString text = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        fail(u"Cannot write the archive "_s + file + u": "_s + text);
    }
}
} // namespace

void ZipArchiveWriter::write(const QString &path, const QList<Entry> &entries)
{
    const QFileInfo target(path);
    // Beside the target, so that the rename below stays on one file system and replaces it in one step.
    QTemporaryFile partial(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!partial.open())
        fail(u"Cannot create a file in "_s + target.absolutePath() + u": "_s + partial.errorString());
    const QString partialPath = partial.fileName();
    partial.close();
    // Removed by `partial` on every way out, unless the rename has moved it.
    writeArchive(partialPath, entries);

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
