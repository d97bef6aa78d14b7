#pragma once

#include "platform/http_client.h"

#include <QNetworkAccessManager>

// HttpClient over Qt's network module, for the phone builds (and the simulated phone): HTTP and HTTPS with
// the device's system proxy, redirects only to addresses as safe as the first. It lives in its own
// library, kyvnetwork, so that the desktop client, which sends no requests of its own, starts without the
// network module. Lives on the UI thread.
class QtHttpClient : public HttpClient
{
public:
    // An answer's body beyond this is not read: the transfer is given up.
    static constexpr qint64 maxBodyBytes = 1024 * 1024;

    QtHttpClient();

    QCoro::Task<Response> get(QUrl url, std::chrono::milliseconds timeLimit) override;

private:
    QNetworkAccessManager _manager;
};
