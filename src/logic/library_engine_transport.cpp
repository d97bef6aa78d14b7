#include "logic/library_engine_transport.h"

#include "base/kyv_logger.h"
#include "logic/engine_unavailable_error.h"
#include "platform/kyv_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QScopeGuard>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Entry0 = const char *(*)();
using Entry1 = const char *(*)(const char *);
using Entry2 = const char *(*)(const char *, const char *);

// Engine calls get workers of their own, so that they never wait behind other background work.
QThreadPool &enginePool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(4);
        p->setStackSize(LibraryEngineTransport::engineCallStackBytes);
        p->setExpiryTimeout(10'000);
        // Idle workers wait for up to ten seconds; when the application object goes, they end at once
        // rather than live on into the process's exit.
        qAddPostRoutine([] { enginePool().waitForDone(); });
        return p;
    }();
    return *pool;
}

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"LibraryEngineTransport"_s);
    return l;
}

// The entry points of the calls running on the workers, one entry per call.
struct RunningCalls
{
    std::mutex mutex;
    QStringList entryPoints;
    // How many calls have ended so far.
    quint64 ended = 0;
};

RunningCalls &runningCalls()
{
    // Never destroyed: a call the exit left running still removes its entry when it ends.
    static auto *calls = new RunningCalls;
    return *calls;
}

struct CallOutcome
{
    QString answer;
    std::exception_ptr failure;
};

// Starts the call on a worker. A plain function, not a coroutine: GCC 12 mishandles lambda captures of
// coroutine parameters. A failure on the worker comes back as it was raised, not wrapped by the pool.
QFuture<CallOutcome> startCall(const QString &libraryPath, const EngineCall &call)
{
    return QtConcurrent::run(&enginePool(), [libraryPath, call] {
        RunningCalls &running = runningCalls();
        {
            const std::lock_guard lock(running.mutex);
            running.entryPoints.append(call.entryPoint);
        }
        const auto ended = qScopeGuard([&running, &call] {
            const std::lock_guard lock(running.mutex);
            running.entryPoints.removeOne(call.entryPoint);
            ++running.ended;
        });
        try {
            return CallOutcome{LibraryEngineTransport::callNow(libraryPath, call), nullptr};
        } catch (...) {
            return CallOutcome{QString(), std::current_exception()};
        }
    });
}

} // namespace

bool LibraryEngineTransport::endWorkers(std::chrono::milliseconds wait)
{
    RunningCalls &running = runningCalls();
    const auto callsEnded = [&running] {
        const std::lock_guard lock(running.mutex);
        return running.ended;
    };
    for (quint64 ended = callsEnded();;) {
        if (enginePool().waitForDone(static_cast<int>(wait.count())))
            return true;
        const quint64 now = callsEnded();
        if (now == ended)
            break;
        ended = now;
    }
    QStringList entryPoints;
    {
        const std::lock_guard lock(running.mutex);
        entryPoints = running.entryPoints;
    }
    logger().error(u"Ending with engine calls still running after waiting "_s +
                   QString::number(wait.count()) + u" ms: "_s + entryPoints.join(u", "_s));
    return false;
}

LibraryEngineTransport::LibraryEngineTransport(std::optional<QString> libraryPath)
    : _libraryPath(libraryPath ? *libraryPath : defaultLibraryPath())
{}

QString LibraryEngineTransport::defaultLibraryPath()
{
    if (KyvClient::isWindows())
        return QStringLiteral("kyv_sdk/tarvossa_capi.dll");
    return libraryPathBeside(QCoreApplication::applicationDirPath());
}

QString LibraryEngineTransport::libraryPathBeside(const QString &executableDir)
{
    const QString buildFolderLibrary = executableDir + QStringLiteral("/lib/libtarvossa_capi.so");
    if (QFileInfo(buildFolderLibrary).isFile())
        return buildFolderLibrary;
    // KYV_ENGINE_DIR_FROM_BINDIR: the installation's engine folder seen from its folder of executables.
    return QDir::cleanPath(executableDir +
                           QStringLiteral("/" KYV_ENGINE_DIR_FROM_BINDIR "/libtarvossa_capi.so"));
}

QCoro::Task<QString> LibraryEngineTransport::call(EngineCall call)
{
    const CallOutcome outcome = co_await startCall(_libraryPath, call);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome.answer;
}

QString LibraryEngineTransport::callWhileEnding(const EngineCall &call)
{
    return callNow(_libraryPath, call);
}

QString LibraryEngineTransport::callNow(const QString &libraryPath, const EngineCall &call)
{
    // QLibrary keeps the library loaded once opened; every worker resolves against the same handle.
    QLibrary library(libraryPath);
    if (!library.load())
        throw EngineUnavailableError("Unable to load the engine library: " +
                                     library.errorString().toStdString());
    const QByteArray name = call.entryPoint.toUtf8();
    QFunctionPointer entry = library.resolve(name.constData());
    if (!entry)
        throw EngineUnavailableError("The engine library has no entry point " + name.toStdString());

    std::vector<QByteArray> buffers;
    buffers.reserve(static_cast<std::size_t>(call.arguments.size()));
    for (const EngineCall::Argument &argument : call.arguments) {
        // The engine reads each argument up to its first NUL: one inside would cut it short unseen.
        if (argument.text.contains(QChar(u'\0')))
            throw std::invalid_argument("An argument of the engine entry point " + name.toStdString() +
                                        " holds a NUL character");
        buffers.push_back(argument.text.toUtf8()); // QByteArray data is always NUL-terminated
    }

    const char *answer = nullptr;
    switch (buffers.size()) {
    case 0:
        answer = reinterpret_cast<Entry0>(entry)();
        break;
    case 1:
        answer = reinterpret_cast<Entry1>(entry)(buffers[0].constData());
        break;
    case 2:
        answer = reinterpret_cast<Entry2>(entry)(buffers[0].constData(), buffers[1].constData());
        break;
    default:
        throw EngineUnavailableError("No engine entry point takes " + std::to_string(buffers.size()) +
                                     " arguments");
    }
    if (!answer)
        throw EngineUnavailableError("The engine entry point " + name.toStdString() + " gave no answer");
    return QString::fromUtf8(answer);
}
