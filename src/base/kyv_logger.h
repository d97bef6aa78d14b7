#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QDateTime;

// A named logger. Each class that logs keeps one, named after the class:
//
//     static const KyvLogger &_logger() { static const KyvLogger l =
//     KyvLogger::getLogger(u"RequestHandler"_s); return l; }
//
// A record is one line "ddMMyyyy_HHmmss [LEVEL] [Name] message" on standard output and in "kyv_app.log"
// in the application-support directory; a message that holds line ends or other control characters is
// written with them escaped, so that no value (a link, an engine text) can start a line of its own. Calls
// return at once; one background writer writes the records in the order they were made. Never pass secrets or
// data field values to a logger.
class KyvLogger
{
public:
    enum class Level
    {
        Debug,
        Info,
        Warning,
        Error
    };

    static constexpr qint64 maxLogFileSize = 4'999'999;
    static constexpr auto logFileName = "kyv_app.log";

    explicit KyvLogger(QString name);
    static KyvLogger getLogger(const QString &name) { return KyvLogger(name); }

    const QString &name() const { return _name; }

    void debug(const QString &message) const { log(message, Level::Debug); }
    void info(const QString &message) const { log(message, Level::Info); }
    void warning(const QString &message, const QString &stackTrace = {}) const
    {
        log(message, Level::Warning, stackTrace);
    }
    void error(const QString &message, const QString &stackTrace = {}) const
    {
        log(message, Level::Error, stackTrace);
    }
    void log(const QString &message, Level level, const QString &stackTrace = {}) const;

    // The log file, created empty when it does not exist yet, holding the records made before the call.
    // The file and its lock are taken on the log writer's thread, so the caller's event loop goes on while
    // another client process holds the lock.
    static QCoro::Task<QString> getLogFile();
    static QString logFilePath();

    // The longest message a record keeps; a longer one is cut there and its length noted.
    static constexpr qsizetype maxMessageLength = 2000;
    // The message as it goes into a record: control characters written as escapes ("\n", "\r", "\t",
    // "\x1b", "\u2028") and cut after maxMessageLength characters with " [cut: N characters]".
    static QString oneLine(const QString &message);

    static QString formatRecord(const QDateTime &time, Level level, const QString &name,
                                const QString &message);
    static QString levelName(Level level);

    // Blocks until every record made so far is on standard output and in the file.
    static void flush();

private:
    QString _name;
};
