#pragma once

#include "logic/engine_call.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The route to the Tarvossa engine: runs one entry point and gives its answer text. The desktop route loads
// the engine library; tests install their own. A route that cannot reach the engine (library or entry point
// missing) fails with an exception outside the client's exception families, which callers treat as unknown.
class EngineTransport
{
public:
    virtual ~EngineTransport() = default;
    virtual QCoro::Task<QString> call(EngineCall call) = 0;
};
