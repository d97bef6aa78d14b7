#pragma once

#include "platform/system_proxy_query.h"

// The simulated phone's system proxy: what the script's "systemProxy" names (none when it names nothing).
class ScriptedSystemProxyQuery : public SystemProxyQuery
{
public:
    std::optional<QMap<QString, QString>> proxy;

    QCoro::Task<std::optional<QMap<QString, QString>>> systemProxy() override { co_return proxy; }
};
