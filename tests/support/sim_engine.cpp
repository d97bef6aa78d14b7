#include "support/sim_engine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

QString SimEngine::libraryPath()
{
    return QStringLiteral(KYV_ENGINE_LIBRARY_DIR "/libtarvossa_capi.so");
}

QString SimEngine::toolPath()
{
    return QStringLiteral(KYV_BINARY_DIR "/tarvossa-sim");
}

QString SimEngine::home()
{
    return qEnvironmentVariable("TARVOSSA_SIM_HOME");
}

QString SimEngine::tool(const QStringList &arguments)
{
    QProcess process;
    process.start(toolPath(), arguments);
    // A tool that cannot be started also makes waitForFinished() return false, so it ends here
    // like a timeout after 30 seconds or a non-zero exit code.
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(u"tarvossa-sim "_s + arguments.join(u' ') + u" failed: "_s +
                                QString::fromUtf8(process.readAllStandardError())),
                     __FILE__, __LINE__);
        // qFail() records the failure but does not leave the function, so callers go on with an
        // empty string.
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void SimEngine::reset()
{
    // Must come before the call, since the child inherits this environment.
    qunsetenv("TARVOSSA_SIM_SCENARIO");
    tool({u"reset"_s});
}

QString SimEngine::requestLink(const QString &service, const QString &transactionOrUseCase,
                               const QString &host)
{
    static const QStringList useCases{u"authenticate"_s, u"authorize"_s, u"register"_s,
                                      u"registerWithSecrets"_s, u"addToken"_s};
    // A known use case name such as "authorize" becomes `--use-case authorize`; any other text is
    // passed as a transaction.
    const QString option = useCases.contains(transactionOrUseCase) ? u"--use-case"_s : u"--transaction"_s;
    return tool({u"request"_s, u"--service"_s, service, option, transactionOrUseCase, u"--host"_s, host});
}

void SimEngine::addKey(int tokenType, const QString &tokenId, qint64 createdAt,
                       const QStringList &registeredAt)
{
    QFile file(QDir(home()).filePath(u"state.json"_s));
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    if (file.open(QIODevice::ReadOnly)) {
        state = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
        file.close();
    }
    if (!state.is_object())
        state = nlohmann::ordered_json::object();
    if (!state.contains("keys") || !state["keys"].is_array())
        state["keys"] = nlohmann::ordered_json::array();
    nlohmann::ordered_json registrations = nlohmann::ordered_json::array();
    for (const QString &service : registeredAt)
        registrations.push_back({{"service", service.toStdString()},
                                 {"accountId", tokenId.toStdString()},
                                 {"registeredAt", createdAt}});
    state["keys"].push_back({{"tokenType", tokenType},
                             {"tokenId", tokenId.toStdString()},
                             {"createdAt", createdAt},
                             {"lastUsed", nullptr},
                             {"registrations", registrations}});
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QTest::qFail(qPrintable(u"Cannot write "_s + file.fileName()), __FILE__, __LINE__);
    file.write(QByteArray::fromStdString(state.dump()));
}

void SimEngine::useScenario(const nlohmann::ordered_json &scenario)
{
    const QString path = QDir(home()).filePath(u"scenario.json"_s);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(scenario.dump()));
    qputenv("TARVOSSA_SIM_SCENARIO", path.toUtf8());
}

QByteArray SimEngine::journalText()
{
    QFile file(QDir(home()).filePath(u"journal.jsonl"_s));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<nlohmann::ordered_json> SimEngine::journal()
{
    QList<nlohmann::ordered_json> entries;
    for (const QByteArray &line : journalText().split('\n')) {
        // The newline that ends the last entry leaves an empty piece after the split, which must
        // not be parsed.
        if (!line.trimmed().isEmpty())
            entries << nlohmann::ordered_json::parse(line.toStdString(), nullptr, false);
    }
    return entries;
}

QStringList SimEngine::journalCalls()
{
    QStringList calls;
    for (const nlohmann::ordered_json &entry : journal())
        calls << QString::fromStdString(entry.value("call", std::string()));
    return calls;
}
