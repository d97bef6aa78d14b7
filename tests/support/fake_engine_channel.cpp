#include "support/fake_engine_channel.h"

#include "platform/engine_channel_error.h"

namespace {
QVariant answerOf(const QMap<QString, QVariant> &answers, const QString &method)
{
    return answers.value(method, QVariant(QStringLiteral(R"({"success": true})")));
}
} // namespace

void FakeEngineChannel::_record(const QString &method, const QVariantMap &arguments, bool whileEnding)
{
    calls.append(Call{method, arguments, whileEnding});
    if (failing.contains(method))
        throw EngineChannelError("The host failed the method " + method.toStdString());
}

QCoro::Task<QVariant> FakeEngineChannel::invokeMethod(QString method, QVariantMap arguments)
{
    _record(method, arguments, false);
    if (engine)
        co_return co_await engine->invokeMethod(method, arguments);
    co_return answerOf(answers, method);
}

QVariant FakeEngineChannel::invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments)
{
    _record(method, arguments, true);
    if (engine)
        return engine->invokeMethodWhileEnding(method, arguments);
    return answerOf(answers, method);
}

QStringList FakeEngineChannel::methods() const
{
    QStringList names;
    for (const Call &call : calls)
        names.append(call.method);
    return names;
}
