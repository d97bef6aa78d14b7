/*
 * Hands links to the platform through QDesktopServices and logs those that cannot be opened.
 * openAppStore() chooses the address by platform and goes through open(), so its failures are
 * logged in the same way.
 */
#include "utils/helpers/url_opener.h"

#include "platform/kyv_client.h"
#include "utils/helpers/kyv_logger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"UrlOpener"_s);
    return l;
}
} // namespace

// The address is taken by value, so the coroutine owns its text.
QCoro::Task<void> UrlOpener::open(QString url)
{
    try {
        const QUrl parsed(url, QUrl::StrictMode);
        // The scheme is checked separately because a relative address such as "page.html" is valid
        // to QUrl. openUrl() runs only when both checks pass.
        if (!parsed.isValid() || parsed.scheme().isEmpty() || !QDesktopServices::openUrl(parsed))
            logger().error(u"Could not open URL: "_s + url);
    } catch (const std::exception &e) {
        logger().error(u"Could not open URL "_s + url + u" with exception: "_s + QString::fromUtf8(e.what()));
    }
    co_return;
}

QCoro::Task<void> UrlOpener::openAppStore()
{
    if (KyvClient::isAndroid()) {
        QUrl store(u"https://play.google.com/store/apps/details"_s);
        QUrlQuery query;
        // The application's organization domain serves as the store id.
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
