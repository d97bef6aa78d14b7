#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The one background writer behind every KyvLogger: takes finished record lines in order and writes
// them to standard output and to the log file. The file is shared with other client processes, so each
// append and shrink happens under a lock on "<log file>.lock". Records come in bursts; the writer gathers
// those that follow within `batchWindowMs` into one write (flush() ends the wait at once).
class LogWriter
{
public:
    static constexpr int batchWindowMs = 5;

    static LogWriter &instance();
    ~LogWriter();

    void enqueue(QByteArray line);
    void flush();

    // The log file's path; empty until the application-support directory is known.
    QString logFilePath();

    // Appends `text` to `path` and shrinks the file to the size limit, under the inter-process lock.
    static bool appendAndShrink(const QString &path, const QByteArray &text, qint64 maxSize);
    // Drops as many whole oldest lines as needed for the file to hold at most `maxSize` bytes,
    // rewriting it once. A file within the limit is left untouched.
    static bool shrinkFile(const QString &path, qint64 maxSize);
    static QString lockFilePath(const QString &path) { return path + QStringLiteral(".lock"); }

private:
    LogWriter();
    void _run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<QByteArray> _queue;
    quint64 _enqueued = 0;
    quint64 _written = 0;
    int _flushWaiters = 0;
    bool _stopping = false;
    QString _path;
    std::thread _thread;
};
