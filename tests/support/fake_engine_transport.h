#pragma once

#include "logic/engine_transport.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// An engine route for tests: records every call and answers from a table by entry point
// (default {"success": true}), or through `respond` when set.
class FakeEngineTransport : public EngineTransport
{
public:
    QCoro::Task<QString> call(EngineCall call) override;

    // The calls of one entry point, in order.
    QList<EngineCall> callsOf(const QString &entryPoint) const;

    QList<EngineCall> calls;
    QMap<QString, QString> answers;
    std::function<QString(const EngineCall &)> respond;
};
