#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>

// Plain HTTP GET requests of the client itself (the engine's traffic is the engine's own). This base class
// is the desktops', which send none: it answers every request with an error. One instance is current for
// the process (`current()`); a phone build installs QtHttpClient or its platform's own.
class HttpClient
{
public:
    struct Response
    {
        int status = 0;  // the HTTP status; 0 without an answer
        QByteArray body; // the answer's body
        QString error;   // why no complete answer came (no connection, no answer in time, too large)
    };

    virtual ~HttpClient() = default;

    // Requests `url` and answers within `timeLimit`: with the status and the body, or with `error` set when
    // no complete answer came in that time (the transfer is then given up). Never throws.
    virtual QCoro::Task<Response> get(QUrl url, std::chrono::milliseconds timeLimit);

    // The current client: the installed one, else the desktops'.
    static HttpClient &current();
    // Installs `client` (not owned; nullptr goes back to the desktops'). UI thread only.
    static void install(HttpClient *client);
};
