#pragma once

#include "platform/network_kind_probe.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class RequestUi;

// Before a request, checks that the service's server name resolves, offering the user a retry for as
// long as it does not.
class ConnectivityChecker
{
public:
    // True when the server can be reached or the check is switched off; false when the user gave up.
    static QCoro::Task<bool> checkForKyvUriUntilConnectedOrAborted(QUrl uri, RequestUi &ui);

    // The check's findings gathered ahead of time on another thread (see StartupPrefetch), so that the
    // check need not wait for the name service. `made` is false when they were not gathered (the check is
    // switched off or the link names no server). `host` is the server they are for.
    struct Lookahead
    {
        bool made = false;
        std::optional<NetworkKind> networkKind;
        bool found = false;
        QString host;
    };
    // Registers a lookahead. Whoever holds the promise fulfils it (with lookAhead()); the findings name
    // their server, so the link need not be read on the registering thread. The next check awaits them; it
    // uses them in place of its own first lookup when they are for its server. Later checks and retries
    // look up again.
    static std::shared_ptr<QPromise<Lookahead>> expectLookahead();
    // Gathers the findings for the server of the link `uri` now, blocking the calling thread (any thread).
    static Lookahead lookAhead(const QString &uri);

    // The engine's codes for a request parameter that is empty (PV_EMPTY_URI) or cannot be read
    // (PV_INVALID_URI).
    static constexpr int emptyRequestParameterCode = 610001;
    static constexpr int invalidRequestParameterCode = 610002;

    // True when the name service gives at least one address for `host`.
    static QCoro::Task<bool> _lookup(QString host);
    // The host of the link's server address. Raises InvalidQrCodeException without the parameter "p", and
    // KyvSdkException with the engine's code for a parameter that is empty or cannot be read.
    static QString _getKyvServerHostname(const QUrl &uri);

private:
    static std::optional<QFuture<Lookahead>> _takeLookahead();
    static void _logNetworkKind(std::optional<NetworkKind> kind);
};
