#include "logic/engine_transport.h"

#include "logic/engine_unavailable_error.h"

QString EngineTransport::callWhileEnding(const EngineCall &call)
{
    throw EngineUnavailableError("This route to the engine takes no call at exit: " +
                                 call.entryPoint.toStdString());
}
