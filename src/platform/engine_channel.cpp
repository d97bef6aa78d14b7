#include "platform/engine_channel.h"

#include "platform/engine_channel_error.h"

namespace {
EngineChannel *installedChannel = nullptr;

[[noreturn]] void noChannel(const QString &method)
{
    throw EngineChannelError("No engine channel on this system for the method " + method.toStdString());
}
} // namespace

QCoro::Task<QVariant> EngineChannel::invokeMethod(QString method, QVariantMap arguments)
{
    (void)arguments;
    noChannel(method);
    co_return QVariant();
}

QVariant EngineChannel::invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments)
{
    (void)arguments;
    noChannel(method);
}

EngineChannel &EngineChannel::current()
{
    static EngineChannel desktop;
    return installedChannel ? *installedChannel : desktop;
}

void EngineChannel::install(EngineChannel *channel)
{
    installedChannel = channel;
}
