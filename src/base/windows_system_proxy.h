#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The Windows user's proxy, read from the value "ProxyServer" of the Internet settings in the registry
// by the program "reg". The value that switches the Windows proxy on and off is not consulted.
class WindowsSystemProxy
{
public:
    // "host" and "port" (texts).
    using ProxyEntries = QMap<QString, QString>;

    static constexpr auto program = "reg";
    static constexpr int timeoutMs = 10'000;
    // query "HKCU\...\Internet Settings" /v ProxyServer
    static QStringList arguments();

    // The proxy's "host" and "port", or nothing when none can be read. Never throws: every failure is
    // logged at error level. Runs "reg" without a console; elsewhere than on Windows it gives nothing.
    static QCoro::Task<std::optional<ProxyEntries>> getProxySettings();

    // What the output of "reg" gives, with its exit code; failures are logged. The line holding
    // "ProxyServer" ends with the value, which is one of
    //   host:port                          host before the first colon, port after the last
    //   scheme://host:port                 the scheme (and any path after the port) dropped
    //   http=host:port;https=host:port     one entry per protocol: https, else http, else the first
    // A value without a colon gives the same text as host and as port.
    static std::optional<ProxyEntries> fromRegistryQuery(int exitCode, const QString &output);
};
