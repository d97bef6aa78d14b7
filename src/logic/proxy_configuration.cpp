/*
 * Turns a proxy configuration into one log line, with an absent value written as "null".
 */
#include "logic/proxy_configuration.h"

QString ProxyConfiguration::toLogText() const
{
    QString shownProxy = QStringLiteral("null");
    if (proxy) {
        // Credentials end at the last "@"; a password may itself contain "@".
        const qsizetype at = proxy->lastIndexOf(QLatin1Char('@'));
        // mid(at) keeps the "@": "user:a@b@host:80" becomes "***@host:80".
        shownProxy = at < 0 ? *proxy : QStringLiteral("***") + proxy->mid(at);
    }
    return QStringLiteral("{proxyMode: ") + proxyModeTextForm(proxyMode) + QStringLiteral(", proxy: ") +
           shownProxy + QStringLiteral(", noproxy: ") + noproxy.value_or(QStringLiteral("null")) +
           QLatin1Char('}');
}
