#include "base/url_opener.h"

#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "platform/kyv_client.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include <exception>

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
        QUrl store(u"https://play.google.com/store/apps/details"_s);
        QUrlQuery query;
        query.addQueryItem(u"id"_s, QCoreApplication::organizationDomain());
        store.setQuery(query);
        const QString storeUrl = store.toString();
        co_await open(storeUrl);
        co_return;
    }
    // Desktops (and, until the phone store lookup is built, iOS) open the product's web site.
    const QString webSite = QString::fromLatin1(productWebSite);
    co_await open(webSite);
}
