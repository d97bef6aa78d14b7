#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class RequestUi;

// Before a request, checks that the service's server name resolves, offering the user a retry for as
// long as it does not.
class ConnectivityChecker
{
public:
    // True when the server can be reached or the check is switched off; false when the user gave up.
    static QCoro::Task<bool> checkForKyvUriUntilConnectedOrAborted(QUrl uri, RequestUi &ui);

    // True when the name service gives at least one address for `host`.
    static QCoro::Task<bool> _lookup(QString host);
    static QString _getKyvServerHostname(const QUrl &uri);

private:
    static void _logNetworkKind();
};
