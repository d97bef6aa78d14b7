#include "base/url_opener.h"

#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "platform/http_client.h"
#include "platform/kyv_client.h"
#include "platform/phone_package.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"UrlOpener"_s);
    return l;
}

UrlOpener::UnopenedLinkHandler &unopenedLinkHandler()
{
    static UrlOpener::UnopenedLinkHandler handler;
    return handler;
}

// The "trackId" of the first element of the lookup answer's "results": a positive whole number, else none.
std::optional<qint64> firstTrackId(const QByteArray &body)
{
    const nlohmann::json answer =
        nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (!answer.is_object())
        return std::nullopt;
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array() || results->empty() || !results->front().is_object())
        return std::nullopt;
    const auto trackId = results->front().find("trackId");
    if (trackId == results->front().end() || !trackId->is_number_integer())
        return std::nullopt;
    const qint64 id = trackId->get<qint64>();
    return id > 0 ? std::optional(id) : std::nullopt;
}

// Whether the platform took the link; a text that is no absolute link is not offered to it.
bool openWithPlatform(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && !parsed.scheme().isEmpty() && QDesktopServices::openUrl(parsed);
}
} // namespace

namespace {
// Opens `url` with the platform, or hands it to the unopened-link handler; the log shows it as `shown`.
QCoro::Task<void> openOrHandOver(QString url, QString shown)
{
    bool opened = false;
    try {
        opened = openWithPlatform(url);
        if (!opened)
            logger().error(u"Could not open URL: "_s + shown);
    } catch (const std::exception &e) {
        logger().error(u"Could not open URL "_s + shown + u" with exception: "_s +
                           QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
    if (opened)
        co_return;
    // A copy: the handler may be replaced while its dialog is open.
    const UrlOpener::UnopenedLinkHandler handler = unopenedLinkHandler();
    if (!handler)
        co_return;
    try {
        co_await handler(url);
    } catch (const std::exception &e) {
        logger().error(u"Could not show the URL "_s + shown + u" with exception: "_s +
                           QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
}
} // namespace

QCoro::Task<void> UrlOpener::open(QString url)
{
    co_await openOrHandOver(url, url);
}

QCoro::Task<void> UrlOpener::openServiceLink(QString url)
{
    const QUrl link(url.trimmed());
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != u"https"_s && scheme != u"http"_s)) {
        logger().error(u"Not opening a service's link that is no web address: "_s +
                       (scheme.isEmpty() ? u"(no scheme)"_s : scheme + u':'));
        co_return;
    }
    co_await openOrHandOver(link.toString(), scheme + u"://"_s + link.host());
}

void UrlOpener::setUnopenedLinkHandler(UnopenedLinkHandler handler)
{
    unopenedLinkHandler() = std::move(handler);
}

QCoro::Task<void> UrlOpener::openAppStore()
{
    if (KyvClient::isAndroid()) {
        QUrl store(QString::fromLatin1(androidStorePage));
        QUrlQuery query;
        query.addQueryItem(u"id"_s, QString::fromLatin1(PhonePackage::name));
        store.setQuery(query);
        co_await open(store.toString());
        co_return;
    }
    if (KyvClient::isIOS()) {
        co_await _openAppleAppStore(QUrl(QString::fromLatin1(appleLookupService)), appleLookupTimeLimit);
        co_return;
    }
    co_await open(QString::fromLatin1(productWebSite));
}

QCoro::Task<void> UrlOpener::_openAppleAppStore(QUrl lookupService, std::chrono::milliseconds timeLimit)
{
    QUrl lookup(lookupService);
    QUrlQuery query;
    query.addQueryItem(u"bundleId"_s, QString::fromLatin1(PhonePackage::name));
    lookup.setQuery(query);
    const HttpClient::Response answer = co_await HttpClient::current().get(lookup, timeLimit);
    if (!answer.error.isEmpty()) {
        logger().error(u"Could not lookup bundle in itunes: "_s + answer.error);
        co_return;
    }
    if (answer.status != 200) {
        logger().error(u"Could not lookup bundle in itunes, status code: "_s +
                       QString::number(answer.status));
        co_return;
    }
    const std::optional<qint64> trackId = firstTrackId(answer.body);
    if (!trackId) {
        logger().error(u"Could not lookup bundle in itunes: the answer names no application"_s);
        co_return;
    }
    co_await open(QString::fromLatin1(appleAppPage) + QString::number(*trackId));
}
