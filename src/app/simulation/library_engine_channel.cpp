#include "app/simulation/library_engine_channel.h"

#include "platform/engine_channel_error.h"

#include <QHash>
#include <QStringList>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The channel's methods and the names of their arguments, in the order the entry points take them.
const QHash<QString, QStringList> &methodArguments()
{
    static const QHash<QString, QStringList> table{
        {u"getUnprovisionedApi"_s, {}},
        {u"getProvisionedApi"_s, {u"context"_s}},
        {u"initRequest"_s, {u"param"_s, u"locale"_s}},
        {u"processRequest"_s, {u"instructions"_s}},
        {u"cancelRequest"_s, {}},
        {u"closeApi"_s, {}},
        {u"callOperation"_s, {u"param"_s}},
        {u"getTokenList"_s, {u"param"_s}},
        {u"getTokenDataFields"_s, {u"param"_s}},
        {u"getEncodedConfig"_s, {}},
        {u"getLog"_s, {}},
        {u"getOssLicenses"_s, {}},
    };
    return table;
}

[[noreturn]] void fail(const QString &text)
{
    throw EngineChannelError(text.toStdString());
}

} // namespace

LibraryEngineChannel::LibraryEngineChannel(std::optional<QString> libraryPath)
    : _library(std::move(libraryPath))
{}

EngineCall LibraryEngineChannel::libraryCall(const QString &method, const QVariantMap &arguments)
{
    const auto entry = methodArguments().constFind(method);
    if (entry == methodArguments().cend())
        fail(u"The engine channel has no method "_s + method);
    EngineCall call{method, {}};
    for (const QString &name : *entry) {
        const auto argument = arguments.constFind(name);
        if (argument == arguments.cend())
            fail(u"The engine channel's method "_s + method + u" needs the argument "_s + name);
        if (argument->typeId() != QMetaType::QString)
            fail(u"The engine channel's method "_s + method + u" takes the argument "_s + name +
                 u" as a text"_s);
        call.arguments.append(EngineCall::Argument{name, argument->toString()});
    }
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        if (!entry->contains(it.key()))
            fail(u"The engine channel's method "_s + method + u" takes no argument "_s + it.key());
    return call;
}

QCoro::Task<QVariant> LibraryEngineChannel::invokeMethod(QString method, QVariantMap arguments)
{
    EngineCall call = libraryCall(method, arguments);
    QString answer;
    try {
        answer = co_await _library.call(std::move(call));
    } catch (const std::exception &e) {
        fail(method + u": "_s + QString::fromUtf8(e.what()));
    }
    co_return answer;
}

QVariant LibraryEngineChannel::invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments)
{
    const EngineCall call = libraryCall(method, arguments);
    try {
        return _library.callWhileEnding(call);
    } catch (const std::exception &e) {
        fail(method + u": "_s + QString::fromUtf8(e.what()));
    }
}
