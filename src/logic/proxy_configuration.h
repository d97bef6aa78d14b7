#pragma once

#include "utils/settings/proxy_mode.h"

#include <QString>

#include <optional>

// The proxy as the engine gets it with every request: the mode, the proxy text and the bypass list.
struct ProxyConfiguration
{
    ProxyMode proxyMode = ProxyMode::NONE;
    // "address:port", or "user:password@address:port" with authentication.
    std::optional<QString> proxy;
    // Absent in system mode.
    std::optional<QString> noproxy;

    // For the log: the mode, the proxy without any credentials ("***@" in their place) and the bypass list.
    QString toLogText() const;
};
