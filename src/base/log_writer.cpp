#include "base/log_writer.h"

#include "base/app_paths.h"
#include "base/file_lock.h"
#include "base/kyv_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

LogWriter &LogWriter::instance()
{
    static LogWriter writer;
    return writer;
}

void LogWriter::enqueue(QByteArray line)
{
    bool first = false;
    {
        std::lock_guard lock(_mutex);
        first = _pending.isEmpty();
        _pending += line;
    }
    // The first record waiting starts a write; those that follow before it runs go with it.
    if (first)
        _executor.post([this] { _writePending(); });
}

void LogWriter::flush()
{
    _executor.waitUntilIdle();
}

void LogWriter::stop()
{
    _executor.stop();
}

QString LogWriter::logFilePath()
{
    std::lock_guard lock(_mutex);
    if (_path.isEmpty()) {
        const QString dir = AppPaths::applicationSupportDirectory();
        if (!dir.isEmpty())
            _path = QDir(dir).filePath(QString::fromLatin1(KyvLogger::logFileName));
    }
    return _path;
}

QFuture<QString> LogWriter::logFileWhenWritten()
{
    return _executor.submit([this] {
        const QString path = logFilePath();
        if (path.isEmpty())
            return path;
        FileLock lock(lockFilePath(path));
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.close();
        return path;
    });
}

void LogWriter::_writePending()
{
    QByteArray text;
    {
        std::lock_guard lock(_mutex);
        text.swap(_pending);
    }
    if (text.isEmpty())
        return;
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);

    // A failure to write the file is not reported: the records are on standard output.
    const QString path = logFilePath();
    if (!path.isEmpty())
        appendAndShrink(path, text, KyvLogger::maxLogFileSize);
}

bool LogWriter::appendAndShrink(const QString &path, const QByteArray &text, qint64 maxSize)
{
    FileLock lock(lockFilePath(path));
    QFile file(path);
    // Unbuffered, so that a write cut short is seen here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 before = file.size();
    const bool written = file.write(text) == text.size();
    // A full disk takes part of the records: the file ends where it did, not in the middle of a line.
    if (!written)
        file.resize(before);
    file.close();
    return shrinkFile(path, maxSize) && written;
}

bool LogWriter::shrinkFile(const QString &path, qint64 maxSize)
{
    const qint64 size = QFileInfo(path).size();
    if (size <= maxSize)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    file.close();

    // Drop whole lines from the front until at most maxSize bytes remain.
    const qint64 excess = data.size() - maxSize;
    qsizetype cut = excess > 0 ? data.indexOf('\n', excess - 1) : -1;
    cut = cut < 0 ? data.size() : cut + 1;
    QByteArray rest = data.mid(cut);
    if (!rest.isEmpty() && !rest.endsWith('\n'))
        rest += '\n';

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The shorter log replaces the old one only when all of it was written.
    if (out.write(rest) != rest.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
