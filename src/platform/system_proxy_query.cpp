#include "platform/system_proxy_query.h"

namespace {
SystemProxyQuery *installedQuery = nullptr;
} // namespace

QCoro::Task<std::optional<QMap<QString, QString>>> SystemProxyQuery::systemProxy()
{
    co_return std::nullopt;
}

SystemProxyQuery &SystemProxyQuery::current()
{
    static SystemProxyQuery desktop;
    return installedQuery ? *installedQuery : desktop;
}

void SystemProxyQuery::install(SystemProxyQuery *query)
{
    installedQuery = query;
}
