#pragma once

#include "logic/engine_call.h"
#include "logic/library_engine_transport.h"
#include "platform/engine_channel.h"

#include <optional>

// The simulated phone's engine channel: plays the host program's side of "tarvossa/sdk" with the engine
// library beside the executable, as desktops load it. Each method runs the entry point of its name on the
// library's workers, its named arguments handed over in the entry point's order. A method it does not
// know, an argument missing, unknown or not a text, and a failure of the library fail as a host's channel
// does, with EngineChannelError.
class LibraryEngineChannel : public EngineChannel
{
public:
    explicit LibraryEngineChannel(std::optional<QString> libraryPath = std::nullopt);

    QCoro::Task<QVariant> invokeMethod(QString method, QVariantMap arguments) override;
    QVariant invokeMethodWhileEnding(const QString &method, const QVariantMap &arguments) override;

    // The library's call for a channel method; throws EngineChannelError.
    static EngineCall libraryCall(const QString &method, const QVariantMap &arguments);

private:
    LibraryEngineTransport _library;
};
