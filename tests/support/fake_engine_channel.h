#pragma once

#include "platform/engine_channel.h"

#include <QList>
#include <QMap>
#include <QStringList>

// A phone's engine channel for tests: records every method with its arguments, and answers from `answers`
// by method (default the text {"success": true}), or, with `engine` set, passes the call on to that
// channel. A method in `failing` fails as a host's channel does, before it reaches any engine.
class FakeEngineChannel : public EngineChannel
{
public:
    struct Call
    {
        QString method;
        QVariantMap arguments;
        bool whileEnding = false;
    };

    QList<Call> calls;
    QMap<QString, QVariant> answers;
    QStringList failing;
    EngineChannel *engine = nullptr;

    QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments) override;
    QVariant invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments) override;

    // The methods called, in order.
    QStringList methods() const;

private:
    // Records the call; throws for a failing method.
    void _record(const QString &method, const QVariantMap &arguments, bool whileEnding);
};
