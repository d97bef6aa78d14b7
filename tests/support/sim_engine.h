#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// The stand-in engine as tests drive it: its tool, its journal and its scenario file, in the test's own
// state directory (TARVOSSA_SIM_HOME, set by tests/run_test).
class SimEngine
{
public:
    static QString libraryPath();
    static QString toolPath();
    static QString home();

    // Runs tarvossa-sim with `arguments` and returns what it printed; fails the test when it fails.
    static QString tool(const QStringList &arguments);
    // Deletes all of the engine's state and forgets any scenario.
    static void reset();
    // A request link for a demo transaction.
    static QString requestLink(const QString &service, const QString &transactionOrUseCase,
                               const QString &host = QStringLiteral("localhost"));
    // Puts a personalized key into the engine's state as a registration leaves it, without PIN or password
    // (enough to list and delete it, and to answer with a key that needs no input), registered at the
    // services `registeredAt`. `createdAt` in milliseconds since the epoch.
    static void addKey(int tokenType, const QString &tokenId, qint64 createdAt = 1'700'000'000'000,
                       const QStringList &registeredAt = {});
    // Makes every later engine call read `scenario` (a JSON object).
    static void useScenario(const nlohmann::ordered_json &scenario);
    // The journal's entries, oldest first.
    static QList<nlohmann::ordered_json> journal();
    static QStringList journalCalls();
    static QByteArray journalText();
};
