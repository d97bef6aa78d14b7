#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log records written after it was made, as "[LEVEL] [Name] message" (time stamp cut off).
// The test process must have its application names set, so that the log file is known.
class LogCapture
{
public:
    LogCapture();

    // Flushes the log writer and returns the records written since construction (or the last clear()).
    QStringList records() const;
    // The records of one level ("DEBUG", "INFO", "WARNING", "ERROR"), each as "[Name] message".
    QStringList records(const QString &level) const;
    // The whole new log text, for checks that a text does not appear anywhere.
    QString text() const;
    void clear();
    // Whether the first record that contains `part` is followed by a stack trace (its first frame "#0 ").
    bool hasStackTraceAfter(const QString &part) const;

private:
    QString _path;
    qint64 _start = 0;
};
