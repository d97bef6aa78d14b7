#include "base/windows_system_proxy.h"

#include "base/kyv_logger.h"
#include "base/stack_trace.h"

#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <QProcess>
#include <qcoro/qcoroprocess.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"WindowsSystemProxy"_s);
    return l;
}

void logFailure(const QString &failure)
{
    logger().error(u"Failed to read system proxy from registry: "_s + failure, StackTrace::current());
}

// The entry of a per-protocol list that the engine's traffic uses: https, else http, else the first.
QString chosenEntry(const QString &value)
{
    QString chosen;
    int chosenRank = -1;
    for (const QString &entry : value.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(u'=');
        const QString protocol = equals < 0 ? QString() : entry.left(equals).toLower();
        const int rank = protocol == u"https" ? 2 : protocol == u"http" ? 1 : 0;
        if (rank > chosenRank) {
            chosen = entry.mid(equals + 1);
            chosenRank = rank;
        }
    }
    return chosen;
}
} // namespace

QStringList WindowsSystemProxy::arguments()
{
    return {u"query"_s, uR"(HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings)"_s, u"/v"_s,
            u"ProxyServer"_s};
}

std::optional<WindowsSystemProxy::ProxyEntries> WindowsSystemProxy::fromRegistryQuery(int exitCode,
                                                                                      const QString &output)
{
    if (exitCode != 0) {
        logger().error(u"Failed to read system proxy from registry with exit code: "_s +
                       QString::number(exitCode));
        return std::nullopt;
    }
    // "    ProxyServer    REG_SZ    proxy.example:8080": the name, the type and the value. Lines end with
    // "\r\n"; the carriage return goes with the white space.
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    for (const QString &line : output.split(u'\n')) {
        if (!line.contains(u"ProxyServer"_s))
            continue;
        const QStringList pieces = line.split(whiteSpace, Qt::SkipEmptyParts);
        QString address = pieces.size() < 3 ? QString() : pieces.mid(2).join(QString());
        if (address.contains(u'='))
            address = chosenEntry(address);
        const qsizetype scheme = address.indexOf(u"://"_s);
        if (scheme >= 0)
            address = address.mid(scheme + 3);
        const qsizetype path = address.indexOf(u'/');
        if (path >= 0)
            address.truncate(path);
        if (address.isEmpty()) {
            logFailure(u"the ProxyServer value names no proxy"_s);
            return std::nullopt;
        }
        const QStringList parts = address.split(u':');
        return ProxyEntries{{u"host"_s, parts.first()}, {u"port"_s, parts.last()}};
    }
    logFailure(u"no ProxyServer value in the output of reg"_s);
    return std::nullopt;
}

QCoro::Task<std::optional<WindowsSystemProxy::ProxyEntries>> WindowsSystemProxy::getProxySettings()
{
#ifdef Q_OS_WIN
    QProcess process;
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *created) { created->flags |= CREATE_NO_WINDOW; });
    const bool started = co_await qCoro(process).start(QString::fromLatin1(program), arguments());
    if (!started) {
        logFailure(process.errorString());
        co_return std::nullopt;
    }
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) {
        process.kill();
        co_await qCoro(process).waitForFinished();
        logFailure(u"reg did not finish in time"_s);
        co_return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        logFailure(u"reg crashed"_s);
        co_return std::nullopt;
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    co_return fromRegistryQuery(process.exitCode(), output);
#else
    logFailure(u"the registry exists on Windows only"_s);
    co_return std::nullopt;
#endif
}
