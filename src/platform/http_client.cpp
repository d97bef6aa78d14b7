#include "platform/http_client.h"

using namespace Qt::StringLiterals;

namespace {
HttpClient *installedClient = nullptr;
} // namespace

QCoro::Task<HttpClient::Response> HttpClient::get(QUrl url, std::chrono::milliseconds timeLimit)
{
    (void)url;
    (void)timeLimit;
    Response none;
    none.error = u"this device sends no HTTP requests"_s;
    co_return none;
}

HttpClient &HttpClient::current()
{
    static HttpClient desktop;
    return installedClient ? *installedClient : desktop;
}

void HttpClient::install(HttpClient *client)
{
    installedClient = client;
}
