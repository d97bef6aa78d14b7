/*
 * Resolves the server name taken from a request's URI and asks the user after each failed lookup
 * whether to try again. Only name resolution is tested; no connection to the server is opened. The
 * check is a coroutine that awaits the setting, the lookup and the dialog in turn, so waiting for
 * an answer does not block the event loop.
 */
#include "utils/helpers/connectivity_checker.h"

#include "logic/request_parameter.h"
#include "logic/request_ui.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "utils/helpers/kyv_logger.h"
#include "utils/settings/app_settings.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkInformation>
#include <QPromise>
#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ConnectivityChecker"_s);
    return l;
}
} // namespace

QString ConnectivityChecker::_getKyvServerHostname(const QUrl &uri)
{
    if (!RequestParameter::hasParameter(uri))
        throw InvalidQrCodeException();
    return RequestParameter::serverHost(uri);
}

QCoro::Task<bool> ConnectivityChecker::_lookup(QString host)
{
    // Qt's own asynchronous lookup, answered on this thread.
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    QFuture<QHostInfo> answer = promise->future();
    promise->start();
    // QPromise can't be copied, so the callback shares ownership of it, which also keeps it alive
    // until the answer comes. The application object as context makes the callback run in that
    // object's thread.
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [promise](const QHostInfo &info) {
        promise->addResult(info);
        promise->finish();
    });
    const QHostInfo info = co_await answer;
    co_return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

void ConnectivityChecker::_logNetworkKind()
{
    // The backend is loaded on the first call and reused later; if none can be loaded, nothing is
    // logged and the check goes on.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::TransportMedium))
        return;
    switch (QNetworkInformation::instance()->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        logger().debug(u"Connected to wifi"_s);
        break;
    case QNetworkInformation::TransportMedium::Ethernet:
        logger().debug(u"Connected to ethernet"_s);
        break;
    case QNetworkInformation::TransportMedium::Cellular:
        logger().debug(u"Connected to mobile"_s);
        break;
    default:
        break;
    }
}

QCoro::Task<bool> ConnectivityChecker::checkForKyvUriUntilConnectedOrAborted(QUrl uri, RequestUi &ui)
{
    // Read before the host is extracted, so with the check off a URI without a request parameter
    // raises no InvalidQrCodeException here.
    const bool checkEnabled = co_await AppSettings::loadConnectivityCheck();
    if (!checkEnabled) {
        logger().debug(u"Skipping connectivity check."_s);
        co_return true;
    }
    const QString host = _getKyvServerHostname(uri);
    logger().debug(u"Connectivity check: "_s + host);
    _logNetworkKind();

    // There is no limit on tries and no delay between them: the dialog's answer paces the loop,
    // and declining ends it with false.
    for (;;) {
        const bool found = co_await _lookup(host);
        if (found)
            break;
        const bool retry = co_await ui.showNoConnectionDialog();
        if (!retry) {
            logger().warning(u"Lookup failed"_s);
            co_return false;
        }
        logger().debug(u"Connectivity check retry: "_s + host);
    }
    logger().debug(u"Lookup successful"_s);
    co_return true;
}
