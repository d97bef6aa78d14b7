// The update dialog's way to the store: Android opens the store's page of the phone package, iOS asks
// Apple's lookup service for the package's entry and opens the App Store page of its "trackId", desktops
// open the product's web site. The lookup runs over the real HTTP client against a server on the loopback
// interface; it always ends within its time limit, and a failure opens nothing and is logged.

#include "base/url_opener.h"
#include "platform/http_client.h"
#include "platform/kyv_client.h"
#include "platform/qt_http_client.h"
#include "support/await_task.h"
#include "support/link_catcher.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
// An HTTP server on the loopback interface that answers every request with `status` and `body`, or never
// answers while `answers` is false. It keeps each request's first line. Ends with the object.
class LookupServer : public QObject
{
public:
    int status = 200;
    QByteArray body;
    bool answers = true;
    QStringList requestLines;

    LookupServer()
    {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { _read(socket); });
            }
        });
    }
    bool listen() { return _server.listen(QHostAddress::LocalHost, 0); }
    QUrl lookupService() const
    {
        return QUrl(u"http://127.0.0.1:"_s + QString::number(_server.serverPort()) + u"/lookup"_s);
    }

private:
    QTcpServer _server;

    void _read(QTcpSocket *socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || socket->property("seen").toBool())
            return;
        socket->setProperty("seen", true);
        requestLines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        if (!answers)
            return;
        socket->write(
            "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: application/json\r\n" +
            "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
};

// Apple's lookup service as a test answers it: records what was asked and answers from its fields.
class RecordingHttpClient : public HttpClient
{
public:
    Response answer;
    QList<QUrl> asked;

    QCoro::Task<Response> get(QUrl url, std::chrono::milliseconds) override
    {
        asked << url;
        co_return answer;
    }
};

const QString packageName = u"example.morvane.orvalis"_s;
} // namespace

class TestAppStore : public QObject
{
    Q_OBJECT

    QtHttpClient _http;

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        // The loopback server is asked directly, whatever proxy the machine's environment names.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy"})
            qunsetenv(name);
    }

    void cleanup()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        HttpClient::install(nullptr);
    }

    void storePage_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("lookup"); // empty: none
        QTest::newRow("Android") << P::Android
                                 << u"https://play.google.com/store/apps/details?id="_s + packageName
                                 << QString();
        QTest::newRow("iOS") << P::IOS << u"https://apps.apple.com/app/id1234567890"_s
                             << u"https://itunes.apple.com/lookup?bundleId="_s + packageName;
        QTest::newRow("Linux") << P::Linux << u"https://www.morvane.example/orvalis"_s << QString();
        QTest::newRow("Windows") << P::Windows << u"https://www.morvane.example/orvalis"_s << QString();
    }

    // Each platform's store page names the phone package: Android's in "id", iOS's in the lookup.
    void storePage()
    {
        QFETCH(P, platform);
        QFETCH(QString, opened);
        QFETCH(QString, lookup);
        KyvClient::simulatePlatformForTesting(platform);
        RecordingHttpClient apple;
        apple.answer.status = 200;
        apple.answer.body = R"({"resultCount": 1, "results": [{"trackId": 1234567890}]})";
        HttpClient::install(&apple);
        const LinkCatcher links;
        awaitTask(UrlOpener::openAppStore());
        QCOMPARE(links.opened, QList<QUrl>{QUrl(opened)});
        QCOMPARE(apple.asked, lookup.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(lookup)});
    }

    void appleLookup_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::addColumn<QString>("logged"); // the error line's start; empty: none
        const QString named =
            u"[UrlOpener] Could not lookup bundle in itunes: the answer names no application"_s;
        QTest::newRow("found: the first result")
            << 200
            << QByteArray(R"({"resultCount": 2, "results": [{"bundleId": "example.morvane.orvalis", )"
                          R"("trackId": 1234567890}, {"trackId": 42}]})")
            << true << u"https://apps.apple.com/app/id1234567890"_s << QString();
        QTest::newRow("no result") << 200 << QByteArray(R"({"resultCount": 0, "results": []})") << true
                                   << QString() << named;
        QTest::newRow("HTTP error") << 503 << QByteArray("Service Unavailable") << true << QString()
                                    << u"[UrlOpener] Could not lookup bundle in itunes, status code: 503"_s;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>Lookup</html>") << true << QString() << named;
        QTest::newRow("results not a list")
            << 200 << QByteArray(R"({"results": {"trackId": 1}})") << true << QString() << named;
        QTest::newRow("trackId a text")
            << 200 << QByteArray(R"({"results": [{"trackId": "1234567890"}]})") << true << QString() << named;
        QTest::newRow("trackId negative")
            << 200 << QByteArray(R"({"results": [{"trackId": -5}]})") << true << QString() << named;
        QTest::newRow("answer too large")
            << 200
            << QByteArray(R"({"results": [{"trackId": 1}], "padding": ")") +
                   QByteArray(QtHttpClient::maxBodyBytes, 'x') + QByteArray(R"("})")
            << true << QString()
            << u"[UrlOpener] Could not lookup bundle in itunes: the answer is larger than 1048576 bytes"_s;
        QTest::newRow("no answer") << 200 << QByteArray() << false << QString()
                                   << u"[UrlOpener] Could not lookup bundle in itunes: no complete answer "
                                      u"within 300 ms"_s;
    }

    // The lookup asks for the phone package with a GET; only an answer whose first result has a trackId
    // opens a page, and a server that never answers is given up at the time limit.
    void appleLookup()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answers);
        QFETCH(QString, opened);
        QFETCH(QString, logged);
        LookupServer server;
        QVERIFY(server.listen());
        server.status = status;
        server.body = body;
        server.answers = answers;
        HttpClient::install(&_http);
        const LinkCatcher links;
        const LogCapture log;
        awaitTask(UrlOpener::_openAppleAppStore(server.lookupService(), answers ? 10000ms : 300ms));
        QCOMPARE(server.requestLines, QStringList{u"GET /lookup?bundleId="_s + packageName + u" HTTP/1.1"_s});
        QCOMPARE(links.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        const QStringList errors = log.records(u"ERROR"_s);
        if (logged.isEmpty()) {
            QCOMPARE(errors, QStringList());
        } else {
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith(logged), qPrintable(errors.first()));
        }
    }

    // Nobody at the address: the failure is logged, nothing opens.
    void appleLookupWithoutServer()
    {
        QUrl service;
        {
            LookupServer gone;
            QVERIFY(gone.listen());
            service = gone.lookupService();
        }
        HttpClient::install(&_http);
        const LinkCatcher links;
        const LogCapture log;
        awaitTask(UrlOpener::_openAppleAppStore(service, 10000ms));
        QVERIFY(links.opened.isEmpty());
        const QStringList errors = log.records(u"ERROR"_s);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(u"[UrlOpener] Could not lookup bundle in itunes: "_s),
                 qPrintable(errors.first()));
    }
};

KYV_TEST_MAIN(TestAppStore)
#include "test_app_store.moc"
