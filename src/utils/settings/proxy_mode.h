#pragma once

#include <QString>

// How the engine reaches the network. Stored by the value's name.
enum class ProxyMode
{
    NONE,
    SYSTEM,
    MANUAL
};

QString proxyModeName(ProxyMode mode);
// "SYSTEM" and "MANUAL" give their modes; any other text gives NONE.
ProxyMode proxyModeFromString(const QString &text);
// Text form for logs: "ProxyMode.MANUAL".
QString proxyModeTextForm(ProxyMode mode);
