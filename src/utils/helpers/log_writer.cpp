#include "utils/helpers/log_writer.h"

#include "utils/helpers/app_paths.h"
#include "utils/helpers/file_lock.h"
#include "utils/helpers/kyv_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>
#include <cstdio>

LogWriter &LogWriter::instance()
{
    static LogWriter writer;
    return writer;
}

LogWriter::LogWriter() : _thread([this] { _run(); }) {}

LogWriter::~LogWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void LogWriter::enqueue(QByteArray line)
{
    bool first = false;
    {
        std::lock_guard lock(_mutex);
        first = _queue.empty();
        _queue.push_back(std::move(line));
        ++_enqueued;
    }
    // Only the first record of a batch wakes the writer: the ones that follow are gathered when its
    // window ends, without waking a thread for each record.
    if (first)
        _wake.notify_one();
}

void LogWriter::flush()
{
    std::unique_lock lock(_mutex);
    const quint64 target = _enqueued;
    if (_written >= target)
        return;
    ++_flushWaiters;
    _wake.notify_one();
    _drained.wait(lock, [&] { return _written >= target; });
    --_flushWaiters;
}

QString LogWriter::logFilePath()
{
    std::lock_guard lock(_mutex);
    // An empty directory is not remembered, so a later call asks again.
    if (_path.isEmpty()) {
        const QString dir = AppPaths::applicationSupportDirectory();
        if (!dir.isEmpty())
            _path = QDir(dir).filePath(QString::fromLatin1(KyvLogger::logFileName));
    }
    return _path;
}

void LogWriter::_run()
{
    for (;;) {
        std::deque<QByteArray> batch;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty() && _stopping)
                return;
            // Each batch takes the file's lock and opens and closes the file: the records that follow
            // closely go along, unless someone waits for them.
            _wake.wait_for(lock, std::chrono::milliseconds(batchWindowMs),
                           [&] { return _stopping || _flushWaiters > 0; });
            batch.swap(_queue);
        }
        QByteArray text;
        for (const QByteArray &line : batch)
            text += line;
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);

        // A failure to write the file is not reported: the records are on standard output.
        const QString path = logFilePath();
        if (!path.isEmpty())
            appendAndShrink(path, text, KyvLogger::maxLogFileSize);

        {
            std::lock_guard lock(_mutex);
            _written += batch.size();
        }
        _drained.notify_all();
    }
}

bool LogWriter::appendAndShrink(const QString &path, const QByteArray &text, qint64 maxSize)
{
    FileLock lock(lockFilePath(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(text) == text.size();
    // Closing flushes the buffered text, so that shrinkFile() measures the full size. It runs even
    // after a short write.
    file.close();
    return shrinkFile(path, maxSize) && written;
}

bool LogWriter::shrinkFile(const QString &path, qint64 maxSize)
{
    // Takes no lock of its own; appendAndShrink() calls it while holding one.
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
    // Starting at excess - 1 keeps a line that just fits: with 10 bytes and a limit of 6, a line
    // end at index 3 gives a cut of 4 and leaves exactly 6.
    qsizetype cut = excess > 0 ? data.indexOf('\n', excess - 1) : -1;
    cut = cut < 0 ? data.size() : cut + 1;
    QByteArray rest = data.mid(cut);
    if (!rest.isEmpty() && !rest.endsWith('\n'))
        rest += '\n';

    // The old file stays until commit() replaces it, and commit() also returns false when the
    // write before it failed.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(rest);
    return out.commit();
}
