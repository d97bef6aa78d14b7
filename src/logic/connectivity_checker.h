#pragma once

#include "platform/network_kind_probe.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <optional>

class RequestUi;

// Before a request, checks that the service's server name resolves, offering the user a retry for as
// long as it does not.
class ConnectivityChecker
{
public:
    // True when the server can be reached or the check is switched off; false when the user gave up.
    static QCoro::Task<bool> checkForKyvUriUntilConnectedOrAborted(QUrl uri, RequestUi &ui);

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
    static void _logNetworkKind(std::optional<NetworkKind> kind);
};
