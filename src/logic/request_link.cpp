#include "logic/request_link.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

QUrl RequestLink::parse(const QString &text)
{
    return QUrl(text.trimmed(), QUrl::TolerantMode);
}

bool RequestLink::isRequestLink(const QUrl &uri)
{
    // QUrl keeps a scheme in lower case. A NUL anywhere (escaped as %00) is refused: the engine reads its
    // arguments as C strings and would take a link cut at it.
    return uri.isValid() && uri.scheme() == QLatin1StringView(scheme) &&
           !QByteArray::fromPercentEncoding(uri.toEncoded()).contains('\0');
}

QString RequestLink::describe(const QUrl &uri)
{
    return uri.isValid() ? uri.toString() : uri.errorString();
}
