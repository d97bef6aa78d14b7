#pragma once

#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The phone's own proxy query: the proxy that the device's network settings name, which a request in the
// proxy mode "use system proxy settings" goes through. This base class is the desktop's, which has no such
// query (desktops read the Windows registry instead): it never names a proxy. One instance is current for
// the process (`current()`); the phone platforms' code, and tests, install theirs.
class SystemProxyQuery
{
public:
    virtual ~SystemProxyQuery() = default;

    // The proxy as the entries "host" and "port" (texts; a missing one counts as empty), or nothing when the
    // device names none or it cannot be read.
    virtual QCoro::Task<std::optional<QMap<QString, QString>>> systemProxy();

    // The current query: the installed one, else the desktop's.
    static SystemProxyQuery &current();
    // Installs `query` (not owned; nullptr goes back to the desktop's). UI thread only.
    static void install(SystemProxyQuery *query);
};
