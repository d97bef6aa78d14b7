#include "logic/connectivity_checker.h"

#include "base/kyv_logger.h"
#include "logic/request_ui.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/request_parameter.h"
#include "platform/network_kind_probe.h"
#include "utils/settings/app_settings.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#ifdef Q_OS_WIN
#include <QHostInfo>
#include <QNetworkInformation>
#include <QPromise>
#else
#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>
#endif

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ConnectivityChecker"_s);
    return l;
}

// The kind of network the device is connected through, when it is one the log names.
std::optional<NetworkKind> currentNetworkKind()
{
#ifdef Q_OS_WIN
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::TransportMedium))
        return std::nullopt;
    switch (QNetworkInformation::instance()->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return NetworkKind::WiFi;
    case QNetworkInformation::TransportMedium::Ethernet:
        return NetworkKind::Ethernet;
    case QNetworkInformation::TransportMedium::Cellular:
        return NetworkKind::Mobile;
    default:
        return std::nullopt;
    }
#else
    return NetworkKindProbe::current();
#endif
}
#ifndef Q_OS_WIN
// True when the system's resolver gives at least one address for `name` (its ASCII form).
bool resolves(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *addresses = nullptr;
    const int status = ::getaddrinfo(name.constData(), nullptr, &hints, &addresses);
    const bool found = status == 0 && addresses != nullptr;
    if (addresses)
        ::freeaddrinfo(addresses);
    return found;
}
#endif
} // namespace

QString ConnectivityChecker::_getKyvServerHostname(const QUrl &uri)
{
    if (!RequestParameter::hasParameter(uri))
        throw InvalidQrCodeException();
    try {
        return RequestParameter::serverHost(uri);
    } catch (const std::exception &e) {
        // The engine turns such a parameter away with its own code; the check answers the same, so that the
        // user sees the same dialog and the activity is recorded whether or not the check is on.
        ResponseError error;
        error.errorCode =
            RequestParameter::isEmpty(uri) ? emptyRequestParameterCode : invalidRequestParameterCode;
        error.errorMessage = QString::fromUtf8(e.what());
        logger().error(u"Unreadable request parameter: "_s + *error.errorMessage);
        throw KyvSdkException(error);
    }
}

QCoro::Task<bool> ConnectivityChecker::_lookup(QString host)
{
#ifdef Q_OS_WIN
    // Qt's own asynchronous lookup, answered on this thread.
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    QFuture<QHostInfo> answer = promise->future();
    promise->start();
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [promise](const QHostInfo &info) {
        promise->addResult(info);
        promise->finish();
    });
    const QHostInfo info = co_await answer;
    co_return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
#else
    // The system's resolver on a worker thread; an international name is asked in its ASCII form.
    const QByteArray name = QUrl::toAce(host);
    if (name.isEmpty())
        co_return false;
    QFuture<bool> answer = QtConcurrent::run([name] { return resolves(name); });
    const bool found = co_await answer;
    co_return found;
#endif
}

void ConnectivityChecker::_logNetworkKind(std::optional<NetworkKind> kind)
{
    if (!kind)
        return;
    switch (*kind) {
    case NetworkKind::WiFi:
        logger().debug(u"Connected to wifi"_s);
        break;
    case NetworkKind::Ethernet:
        logger().debug(u"Connected to ethernet"_s);
        break;
    case NetworkKind::Mobile:
        logger().debug(u"Connected to mobile"_s);
        break;
    case NetworkKind::Vpn:
        logger().debug(u"Connected to VPN"_s);
        break;
    }
}

QCoro::Task<bool> ConnectivityChecker::checkForKyvUriUntilConnectedOrAborted(QUrl uri, RequestUi &ui)
{
    const bool checkEnabled = co_await AppSettings::loadConnectivityCheck();
    if (!checkEnabled) {
        logger().debug(u"Skipping connectivity check."_s);
        co_return true;
    }
    const QString host = _getKyvServerHostname(uri);
    logger().debug(u"Connectivity check: "_s + host);
    _logNetworkKind(currentNetworkKind());

    bool found = co_await _lookup(host);
    while (!found) {
        const bool retry = co_await ui.showNoConnectionDialog();
        if (!retry) {
            logger().warning(u"Lookup failed"_s);
            co_return false;
        }
        logger().debug(u"Connectivity check retry: "_s + host);
        QCoro::Task<bool> lookup = _lookup(host);
        QCoro::Task<bool> retrying = ui.showWaitingWhileRetrying(std::move(lookup));
        found = co_await std::move(retrying);
    }
    logger().debug(u"Lookup successful"_s);
    co_return true;
}
