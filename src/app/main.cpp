#include "app/kyv_client_application.h"
#include "app/startup_prefetch.h"
#ifdef KYV_SIMULATED_PHONE
#include "app/simulation/simulated_phone.h"
#include "ui/main_window.h"
#endif
#include "base/log_writer.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "platform/credential_store.h"
#include "platform/desktop_color_scheme.h"
#include "platform/kyv_client.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <qcoro/qcorotask.h>

#include <cstdlib>
#include <optional>
#ifdef KYV_SIMULATED_PHONE
#include <cstdio>
#endif

int main(int argc, char *argv[])
{
#ifdef KYV_SIMULATED_PHONE
    // A developer build: the platform is simulated before anything asks for it.
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i)
            raw.append(QString::fromLocal8Bit(argv[i]));
        const SimulatedPhone::Arguments simulation = SimulatedPhone::parseArguments(raw);
        if (!simulation.error.isEmpty()) {
            std::fprintf(stderr, "orvalis: %s\n%s", simulation.error.toLocal8Bit().constData(),
                         SimulatedPhone::usage());
            return 2;
        }
        if (simulation.platform)
            KyvClient::simulatePlatformForTesting(simulation.platform);
    }
#endif
    // The names locate the preferences and the database, which are read ahead while the application object
    // is built.
    KYVClientApplication::setApplicationNames();
    std::optional<StartupPrefetch> prefetch;
    prefetch.emplace();
    QApplication app(argc, argv);

    // Set once, before the first screen is built; a change of the system theme is seen at the next start.
    if (KyvClient::isWindows())
        setDarkModeOn(QCoro::waitFor(UtilsChannel::instance().getDarkModeEnabled()));
    else
        setDarkModeOn(DesktopColorScheme::prefersDark());

    int exitCode = 0;
#ifdef KYV_SIMULATED_PHONE
    // The phone holds the engine channel, so it stays until the engine's last call below.
    std::optional<SimulatedPhone> phone;
    const SimulatedPhone::Arguments simulation = SimulatedPhone::parseArguments(app.arguments().mid(1));
    if (simulation.platform) {
        phone.emplace(simulation.scriptPath);
        KYVClientApplication client(simulation.rest);
        client.window()->resize(SimulatedPhone::windowWidth, SimulatedPhone::windowHeight);
        client.run();
        phone->start();
        exitCode = app.exec();
    } else
#endif
    {
        KYVClientApplication client(app.arguments().mid(1));
        client.run();
        exitCode = app.exec();
    }
    // A password typed just before closing is still on its way to the keyring: it is kept.
    CredentialStore::finishWrites(std::chrono::seconds(5));
    // The client's own workers end in one order: the start-up's helper (long done by now), the engine calls,
    // then the database (its last jobs may log), then the log writer, which writes what is left. Qt's threads
    // end with the application object.
    prefetch.reset();
    // An engine call that does not end within the bound is left behind; the engine it is stuck in takes no
    // further call, so an engine left open stays open.
    const bool engineCallsEnded = LibraryEngineTransport::endWorkers();
    if (engineCallsEnded)
        KyvSdk::instance().closeEngineLeftOpen();
    KyvDatabase::instance().stopWorker();
    LogWriter::instance().stop();
    // With a worker still inside the engine library, the process ends here: ending the application object
    // and the static objects would wait for that worker or take away what it still uses.
    if (!engineCallsEnded)
        std::_Exit(exitCode);
    return exitCode;
}
