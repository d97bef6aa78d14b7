#pragma once

#include "logic/engine_transport.h"

#include <QVariantMap>

// The phones' route: each call is the method of the entry point's name on the host's engine channel
// ("tarvossa/sdk", the installed EngineChannel), its arguments under their channel names. The answer must be
// one text; a channel that fails passes its EngineChannelError on, and one that answers anything but a text
// fails with EngineUnavailableError. Either way the caller sees an unknown failure.
class ChannelEngineTransport : public EngineTransport
{
public:
    QCoro::Task<QString> call(EngineCall call) override;
    QString callWhileEnding(const EngineCall &call) override;

    // The channel's arguments of `call`: each argument's text under its channel key.
    static QVariantMap channelArguments(const EngineCall &call);
    // The answer's text; throws EngineUnavailableError when `answer` is no text.
    static QString answerText(const QString &method, const QVariant &answer);
};
