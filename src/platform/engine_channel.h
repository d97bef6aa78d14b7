#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// The Tarvossa engine on phones: the host program's platform channel "tarvossa/sdk". Each engine entry
// point is a method of the same name; its arguments are texts under the names the engine bridge gives them
// (an empty map for an entry point without arguments), and its answer is one text, the entry point's JSON
// answer (the engine's log for getLog). This base class is the desktop's, where the engine is a library and
// no channel exists: every method fails with EngineChannelError. One instance is current for the process
// (`current()`); the phone platforms' code, and tests, install theirs.
class EngineChannel
{
public:
    static constexpr QStringView name = u"tarvossa/sdk";

    virtual ~EngineChannel() = default;

    // Runs `method` and gives the host's answer as it came (a text when all went well; the caller checks).
    // Throws EngineChannelError when the host cannot run it. The answer comes through the event loop.
    virtual QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments);
    // The same, blocking until the answer: used once the client's event loop has ended, to close an engine
    // that a screen left open when the window closed.
    virtual QVariant invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments);

    // The current channel: the installed one, else the desktop's.
    static EngineChannel &current();
    // Installs `channel` (not owned; nullptr goes back to the desktop's). UI thread only.
    static void install(EngineChannel *channel);
};
