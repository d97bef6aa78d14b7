#include "utils/helpers/kyv_logger.h"

#include "utils/helpers/file_lock.h"
#include "utils/helpers/log_writer.h"

#include <QDateTime>
#include <QFile>

KyvLogger::KyvLogger(QString name) : _name(std::move(name)) {}

QString KyvLogger::levelName(Level level)
{
    switch (level) {
    case Level::Debug:
        return QStringLiteral("DEBUG");
    case Level::Info:
        return QStringLiteral("INFO");
    case Level::Warning:
        return QStringLiteral("WARNING");
    case Level::Error:
        return QStringLiteral("ERROR");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return QStringLiteral("DEBUG");
}

QString KyvLogger::formatRecord(const QDateTime &time, Level level, const QString &name,
                                const QString &message)
{
    return time.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QStringLiteral(" [") + levelName(level) +
           QStringLiteral("] [") + name + QStringLiteral("] ") + message;
}

void KyvLogger::log(const QString &message, Level level, const QString &stackTrace) const
{
    LogWriter &writer = LogWriter::instance();
    writer.enqueue(formatRecord(QDateTime::currentDateTime(), level, _name, message).toUtf8() + '\n');
    if (!stackTrace.isEmpty())
        writer.enqueue(stackTrace.toUtf8() + '\n');
}

QString KyvLogger::logFilePath()
{
    return LogWriter::instance().logFilePath();
}

QCoro::Task<QString> KyvLogger::getLogFile()
{
    const QString path = logFilePath();
    {
        // The same lock as in LogWriter::appendAndShrink(), so that creating the file does not
        // overlap an append or a rewrite.
        FileLock lock(LogWriter::lockFilePath(path));
        QFile file(path);
        // Append keeps the content if the file has appeared since the check; WriteOnly alone would
        // truncate it.
        if (!file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.close();
    }
    co_return path;
}

void KyvLogger::flush()
{
    LogWriter::instance().flush();
}
