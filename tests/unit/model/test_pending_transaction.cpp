// The service name of a pending transaction: from the link's parameter and the stored engine
// configuration, "unknown service" without a configuration, and nothing (with a warning) for a link,
// parameter or configuration that cannot be read; never a crash.
#include "model/pending_transaction.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const auto unknown = u"unknown service"_s;
const QString config =
    QString::fromUtf8("{\"server\": {\"nordbank\": {\"name\": \"Nordbank Online\"}, \"nameless\": {}}}");

QString link(const QByteArray &parameterJson, bool urlSafe = false)
{
    const auto options =
        urlSafe ? QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals : QByteArray::Base64Encoding;
    return u"s-kyv://request?p="_s + QString::fromLatin1(parameterJson.toBase64(options).toPercentEncoding());
}
} // namespace

class TestPendingTransaction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void getService_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<std::optional<QString>>("encodedConfig");
        QTest::addColumn<std::optional<QString>>("name"); // nothing: absent, with the warning
        const QString nordbank =
            link("{\"s\": \"nordbank\", \"r\": {\"b\": \"https://login.nordbank.example\"}}");
        QTest::newRow("named in the configuration")
            << nordbank << std::optional(config) << std::optional(u"Nordbank Online"_s);
        QTest::newRow("URL-safe, no padding") << link("{\"s\": \"nordbank\", \"x\": \"~~~>>>\"}", true)
                                              << std::optional(config) << std::optional(u"Nordbank Online"_s);
        QTest::newRow("no configuration stored")
            << nordbank << std::optional<QString>() << std::optional(unknown);
        QTest::newRow("service without name")
            << link("{\"s\": \"nameless\"}") << std::optional(config) << std::optional<QString>();
        QTest::newRow("service not configured")
            << link("{\"s\": \"other\"}") << std::optional(config) << std::optional<QString>();
        QTest::newRow("no p") << u"s-kyv://request?q=1"_s << std::optional(config)
                              << std::optional<QString>();
        QTest::newRow("no p, no configuration")
            << u"s-kyv://request"_s << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("p not Base64")
            << u"s-kyv://request?p=%%%*"_s << std::optional(config) << std::optional<QString>();
        QTest::newRow("p not JSON") << link("{\"s\": ") << std::optional(config) << std::optional<QString>();
        QTest::newRow("p not UTF-8") << link("{\"s\": \"\xff\xfe\"}") << std::optional(config)
                                     << std::optional<QString>();
        QTest::newRow("s not text") << link("{\"s\": 7}") << std::optional(config)
                                    << std::optional<QString>();
        QTest::newRow("configuration not JSON")
            << nordbank << std::optional(u"{\"server\":"_s) << std::optional<QString>();
        QTest::newRow("not a link") << u"http://[::1"_s << std::optional(config) << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional(config) << std::optional<QString>();
    }

    void getService()
    {
        QFETCH(QString, uri);
        QFETCH(std::optional<QString>, encodedConfig);
        QFETCH(std::optional<QString>, name);
        LogCapture log;
        QCOMPARE(PendingTransaction(uri, 1).getService(encodedConfig, unknown), name);
        const QStringList warnings = log.records(u"WARNING"_s);
        if (name)
            QVERIFY(warnings.isEmpty());
        else
            QCOMPARE(warnings,
                     QStringList{u"[PendingTransaction] Could not get service name from uri: "_s + uri});
    }
};

KYV_TEST_GUILESS_MAIN(TestPendingTransaction)
#include "test_pending_transaction.moc"
