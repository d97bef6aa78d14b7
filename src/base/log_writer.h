#pragma once

#include <QByteArray>
#include <QString>

#include "base/serial_executor.h"

#include <mutex>

// The one background writer behind every KyvLogger: takes finished record lines in order and writes
// them to standard output and to the log file, on a serial executor of its own. The file is shared with
// other client processes, so each append and shrink happens under a lock on "<log file>.lock". Records
// handed over while a write runs go together in the next one.
class LogWriter
{
public:
    static LogWriter &instance();

    void enqueue(QByteArray line);
    // Blocks until every record handed over so far is written.
    void flush();
    // Writes what is waiting and ends the writer's thread; records handed over afterwards are written at
    // once by the caller. Called at the very end of the process, after every other thread has ended.
    void stop();

    // The log file's path; empty until the application-support directory is known.
    QString logFilePath();
    // The log file's path, once the file exists (created empty when missing) and the records handed over
    // before have been written to it. Runs on the writer's thread: the inter-process lock it takes may be
    // held by another client process for as long as that one rewrites a full log.
    QFuture<QString> logFileWhenWritten();

    // Appends `text` to `path` and shrinks the file to the size limit, under the inter-process lock.
    static bool appendAndShrink(const QString &path, const QByteArray &text, qint64 maxSize);
    // Drops as many whole oldest lines as needed for the file to hold at most `maxSize` bytes,
    // rewriting it once. A file within the limit is left untouched.
    static bool shrinkFile(const QString &path, qint64 maxSize);
    static QString lockFilePath(const QString &path) { return path + QStringLiteral(".lock"); }

private:
    LogWriter() = default;
    void _writePending();

    std::mutex _mutex;
    QByteArray _pending;
    QString _path;
    SerialExecutor _executor;
};
