/*
 * Records each request before answering it, so a `respond` function that looks into `calls`
 * already finds the current request as the last entry.
 */
#include "support/fake_engine_transport.h"

QCoro::Task<QString> FakeEngineTransport::call(EngineCall call)
{
    calls.append(call);
    if (respond)
        co_return respond(call);
    co_return answers.value(call.entryPoint, QStringLiteral(R"({"success": true})"));
}

QList<EngineCall> FakeEngineTransport::callsOf(const QString &entryPoint) const
{
    QList<EngineCall> found;
    for (const EngineCall &call : calls)
        if (call.entryPoint == entryPoint)
            found.append(call);
    return found;
}
