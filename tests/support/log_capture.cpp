#include "support/log_capture.h"

#include "base/kyv_logger.h"

#include <QFile>
#include <QFileInfo>

LogCapture::LogCapture() : _path(KyvLogger::logFilePath())
{
    clear();
}

void LogCapture::clear()
{
    // Records still waiting in the writer must reach the file before it is measured, or they would
    // count as new.
    KyvLogger::flush();
    _start = QFileInfo(_path).size();
}

QString LogCapture::text() const
{
    KyvLogger::flush();
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file may have been shrunk meanwhile; then everything in it is new enough to read.
    if (file.size() >= _start)
        file.seek(_start);
    return QString::fromUtf8(file.readAll());
}

QStringList LogCapture::records() const
{
    QStringList result;
    const QStringList lines = text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Cuts at the first bracket; a line without one is kept whole.
        const qsizetype start = line.indexOf(QLatin1Char('['));
        result.append(start < 0 ? line : line.mid(start));
    }
    return result;
}

QStringList LogCapture::records(const QString &level) const
{
    const QString prefix = QLatin1Char('[') + level + QStringLiteral("] ");
    QStringList result;
    for (const QString &record : records())
        if (record.startsWith(prefix))
            result.append(record.mid(prefix.size()));
    return result;
}

bool LogCapture::hasStackTraceAfter(const QString &part) const
{
    // Empty lines are kept here, so a blank line between record and trace makes the answer false.
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].contains(part))
            return lines[i + 1].startsWith(QStringLiteral("#0 "));
    return false;
}
