/*
 * Leaves the reading to QUrl, which reports a bad link as an invalid object instead of throwing;
 * the other two methods test for that.
 */
#include "logic/request_link.h"

using namespace Qt::StringLiterals;

QUrl RequestLink::parse(const QString &text)
{
    return QUrl(text.trimmed(), QUrl::TolerantMode);
}

bool RequestLink::isRequestLink(const QUrl &uri)
{
    // QUrl keeps a scheme in lower case.
    return uri.isValid() && uri.scheme() == QLatin1StringView(scheme);
}

QString RequestLink::describe(const QUrl &uri)
{
    return uri.isValid() ? uri.toString() : uri.errorString();
}
