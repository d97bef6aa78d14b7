#include "base/kyv_logger.h"

#include "base/log_writer.h"

#include <QDateTime>
#include <qcoro/qcorofuture.h>

#include <algorithm>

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
    return QStringLiteral("DEBUG");
}

namespace {
// Characters that a text viewer may take for the end of a line or that a terminal acts on.
bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
} // namespace

QString KyvLogger::oneLine(const QString &message)
{
    const bool plain =
        std::none_of(message.cbegin(), message.cend(), [](QChar c) { return needsEscape(c.unicode()); });
    if (plain && message.size() <= maxMessageLength)
        return message;
    QString line;
    line.reserve(maxMessageLength + 40);
    qsizetype i = 0;
    for (; i < message.size(); ++i) {
        const QChar c = message.at(i);
        const char16_t u = c.unicode();
        QString piece;
        if (!needsEscape(u))
            piece = c.isHighSurrogate() && i + 1 < message.size() ? message.mid(i, 2) : QString(c);
        else if (u == u'\n')
            piece = QStringLiteral("\\n");
        else if (u == u'\r')
            piece = QStringLiteral("\\r");
        else if (u == u'\t')
            piece = QStringLiteral("\\t");
        else if (u < 0x100)
            piece = QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, u'0');
        else
            piece = QStringLiteral("\\u") + QString::number(u, 16);
        if (line.size() + piece.size() > maxMessageLength)
            break;
        line += piece;
        i += piece.size() == 2 && !needsEscape(u) ? 1 : 0; // a surrogate pair goes whole
    }
    if (i < message.size())
        line += QStringLiteral(" [cut: ") + QString::number(message.size()) + QStringLiteral(" characters]");
    return line;
}

QString KyvLogger::formatRecord(const QDateTime &time, Level level, const QString &name,
                                const QString &message)
{
    return time.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QStringLiteral(" [") + levelName(level) +
           QStringLiteral("] [") + name + QStringLiteral("] ") + oneLine(message);
}

void KyvLogger::log(const QString &message, Level level, const QString &stackTrace) const
{
    LogWriter &writer = LogWriter::instance();
    const QString record = formatRecord(QDateTime::currentDateTime(), level, _name, message);
    writer.enqueue(record.toUtf8() + '\n');
    if (!stackTrace.isEmpty())
        writer.enqueue(stackTrace.toUtf8() + '\n');
}

QString KyvLogger::logFilePath()
{
    return LogWriter::instance().logFilePath();
}

QCoro::Task<QString> KyvLogger::getLogFile()
{
    QFuture<QString> created = LogWriter::instance().logFileWhenWritten();
    co_return co_await created;
}

void KyvLogger::flush()
{
    LogWriter::instance().flush();
}
