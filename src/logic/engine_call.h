#pragma once

#include <QList>
#include <QString>

// One call of an engine entry point: its name and its argument texts in order. Each argument also carries
// the key under which the phone engine channel expects it.
struct EngineCall
{
    struct Argument
    {
        QString channelKey;
        QString text;
    };

    QString entryPoint;
    QList<Argument> arguments;
};
