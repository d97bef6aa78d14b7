#pragma once

#include "logic/engine_transport.h"

#include <QString>

#include <chrono>
#include <optional>

// The desktop route: each call runs on a background worker, which opens the engine library (once per
// process; the loader shares the handle), looks the entry point up by name, passes each argument as a
// NUL-terminated UTF-8 buffer and copies the returned text at once. The returned buffer belongs to the
// library and is neither released nor passed back.
class LibraryEngineTransport : public EngineTransport
{
public:
    // The library beside the executable (defaultLibraryPath()), or the given file (tests).
    explicit LibraryEngineTransport(std::optional<QString> libraryPath = std::nullopt);

    // Linux: libraryPathBeside() the executable's folder; Windows: "kyv_sdk/tarvossa_capi.dll", resolved by
    // the system's library loader.
    static QString defaultLibraryPath();
    // The engine library for an executable in executableDir: in a build folder the library sits in "lib"
    // beside the executable; when that file is not there, the client is an installed one and takes the
    // library from its private folder of the installation ("<prefix>/lib/<multiarch>/orvalis" beside
    // "<prefix>/bin").
    static QString libraryPathBeside(const QString &executableDir);

    // The stack of each worker that runs an engine call. The engine runs inside this process and works on
    // what the service and the user send (long values, patterns), so its stack is fixed here rather than
    // left to the system's default for new threads, which the user's limits change.
    static constexpr uint engineCallStackBytes = 8u * 1024 * 1024;

    const QString &libraryPath() const { return _libraryPath; }
    QCoro::Task<QString> call(EngineCall call) override;
    // Runs callNow() on the calling thread.
    QString callWhileEnding(const EngineCall &call) override;

    // The synchronous part that runs on the worker; throws EngineUnavailableError.
    static QString callNow(const QString &libraryPath, const EngineCall &call);
    // How long the exit waits for an engine call to end: an engine that does not answer must not keep a
    // closed client alive, and a call still running after this is taken for one that does not. The wait
    // starts again whenever a call ends, so that the calls queued behind a slow one (cancelling a request,
    // then closing the engine) still get their turn.
    static constexpr std::chrono::milliseconds exitWaitForCalls = std::chrono::seconds(5);
    // Waits for the engine calls still running and ends the workers: at exit, before the threads below them
    // (the database, the log writer) end. Gives up once `wait` passed without a call ending and returns
    // false: the calls still running are logged at error level by their entry points' names (never their
    // arguments), and their workers stay inside the engine library, which therefore takes no further call,
    // until the process ends.
    static bool endWorkers(std::chrono::milliseconds wait = exitWaitForCalls);

private:
    QString _libraryPath;
};
