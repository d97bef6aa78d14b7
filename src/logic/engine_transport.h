#pragma once

#include "logic/engine_call.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The route to the Tarvossa engine: runs one entry point and gives its answer text. Desktops load the engine
// library, phones go through the host's engine channel; tests install their own. A route that cannot reach
// the engine (library, entry point or channel missing, a channel that gives no text) fails with an
// exception outside the client's exception families, which callers treat as unknown.
class EngineTransport
{
public:
    virtual ~EngineTransport() = default;
    virtual QCoro::Task<QString> call(EngineCall call) = 0;
    // The same call, blocking until the answer, once the client's event loop has ended (closing an engine
    // left open at exit). A route that cannot call then throws EngineUnavailableError, as this one does.
    virtual QString callWhileEnding(const EngineCall &call);
};
