#include "logic/channel_engine_transport.h"

#include "base/kyv_logger.h"
#include "logic/engine_unavailable_error.h"
#include "platform/engine_channel.h"

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ChannelEngineTransport"_s);
    return l;
}

// The method's name only: the arguments carry the request and the user's input.
void logCall(const QString &method)
{
    logger().debug(u"Calling the engine channel "_s + EngineChannel::name.toString() + u": "_s + method);
}
} // namespace

QVariantMap ChannelEngineTransport::channelArguments(const EngineCall &call)
{
    QVariantMap arguments;
    for (const EngineCall::Argument &argument : call.arguments)
        arguments.insert(argument.channelKey, argument.text);
    return arguments;
}

QString ChannelEngineTransport::answerText(const QString &method, const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QString)
        throw EngineUnavailableError("The engine channel answered " + method.toStdString() + " with " +
                                     (answer.isValid() ? "a value of type " + std::string(answer.typeName())
                                                       : std::string("nothing")) +
                                     " instead of a text");
    return answer.toString();
}

QCoro::Task<QString> ChannelEngineTransport::call(EngineCall call)
{
    logCall(call.entryPoint);
    const QVariant answer =
        co_await EngineChannel::current().invokeMethod(call.entryPoint, channelArguments(call));
    co_return answerText(call.entryPoint, answer);
}

QString ChannelEngineTransport::callWhileEnding(const EngineCall &call)
{
    logCall(call.entryPoint);
    return answerText(call.entryPoint, EngineChannel::current().invokeMethodWhileEnding(
                                           call.entryPoint, channelArguments(call)));
}
