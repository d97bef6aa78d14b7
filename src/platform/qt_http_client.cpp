#include "platform/qt_http_client.h"

#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {
// Each request goes through the proxy that the device's settings give for its address, as the system's own
// requests do.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};
} // namespace

QtHttpClient::QtHttpClient()
{
    _manager.setProxyFactory(new SystemProxyFactory); // owned by the manager
}

QCoro::Task<HttpClient::Response> QtHttpClient::get(QUrl url, std::chrono::milliseconds timeLimit)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = _manager.get(request);
    QString givenUp;
    // The reply's, so that it goes with the reply, never while it is still signalling.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, &givenUp, timeLimit] {
        givenUp = u"no complete answer within "_s + QString::number(timeLimit.count()) + u" ms"_s;
        reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, &givenUp](qint64 received, qint64) {
            if (received <= maxBodyBytes || !givenUp.isEmpty())
                return;
            givenUp = u"the answer is larger than "_s + QString::number(maxBodyBytes) + u" bytes"_s;
            reply->abort();
        });
    timer->start(timeLimit);
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    timer->stop();

    Response response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!givenUp.isEmpty()) {
        response.error = givenUp;
    } else if (!status.isValid()) {
        response.error = reply->errorString();
    } else {
        response.status = status.toInt();
        response.body = reply->readAll();
    }
    reply->deleteLater();
    co_return response;
}
