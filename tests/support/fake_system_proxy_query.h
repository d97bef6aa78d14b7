#pragma once

#include "platform/system_proxy_query.h"

#include <stdexcept>

// A phone's proxy query for tests: answers `proxy`, or fails when `fails` is set, and counts the queries.
class FakeSystemProxyQuery : public SystemProxyQuery
{
public:
    std::optional<QMap<QString, QString>> proxy;
    bool fails = false;
    int queries = 0;

    QCoro::Task<std::optional<QMap<QString, QString>>> systemProxy() override
    {
        ++queries;
        if (fails)
            throw std::runtime_error("the platform refused the proxy query");
        co_return proxy;
    }
};
