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

QCoro::Task<void> UrlOpener::open(QString url)
{
    bool opened = false;
    try {
        opened = openWithPlatform(url);
        if (!opened)
            logger().error(u"Could not open URL: "_s + url);
    } catch (const std::exception &e) {
        logger().error(u"Could not open URL "_s + url + u" with exception: "_s + QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
    if (opened)
        co_return;
    // A copy: the handler may be replaced while its dialog is open.
    const UnopenedLinkHandler handler = unopenedLinkHandler();
    if (!handler)
        co_return;
    try {
        co_await handler(url);
    } catch (const std::exception &e) {
        logger().error(u"Could not show the URL "_s + url + u" with exception: "_s +
                           QString::fromUtf8(e.what()),
                       StackTrace::current());
    }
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
