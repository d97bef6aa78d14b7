// The Windows system proxy as the registry query reports it: recorded outputs of "reg query ... /v
// ProxyServer" turned into host and port, or into nothing with the logged error.

#include "base/windows_system_proxy.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The output of reg for a stored value, as Windows prints it: lines ending in CR LF, the key's path, then
// the value's name, type and data separated by runs of blanks.
QString registryOutput(const QString &value, const QString &lineEnd = u"\r\n"_s)
{
    return lineEnd + uR"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings)"_s +
           lineEnd + u"    ProxyServer    REG_SZ    "_s + value + lineEnd + lineEnd;
}

const QString failurePrefix = u"[WindowsSystemProxy] Failed to read system proxy from registry"_s;

} // namespace

class TestWindowsSystemProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void registryQuery_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("host"); // null: no value
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error"); // the logged error; empty: none
        QTest::addColumn<bool>("stackTrace");

        QTest::newRow("host and port") << 0 << registryOutput(u"proxy.corp:8080"_s) << u"proxy.corp"_s
                                       << u"8080"_s << QString() << false;
        QTest::newRow("lines ending in LF only") << 0 << registryOutput(u"proxy.corp:8080"_s, u"\n"_s)
                                                 << u"proxy.corp"_s << u"8080"_s << QString() << false;
        QTest::newRow("several colons: first and last piece")
            << 0 << registryOutput(u"proxy.corp:8080:9090"_s) << u"proxy.corp"_s << u"9090"_s << QString()
            << false;
        QTest::newRow("no colon: the same text twice")
            << 0 << registryOutput(u"proxy.corp"_s) << u"proxy.corp"_s << u"proxy.corp"_s << QString()
            << false;
        QTest::newRow("scheme in front") << 0 << registryOutput(u"http://proxy.corp:3128"_s)
                                         << u"proxy.corp"_s << u"3128"_s << QString() << false;
        QTest::newRow("scheme in front and a path behind")
            << 0 << registryOutput(u"http://proxy.corp:3128/"_s) << u"proxy.corp"_s << u"3128"_s << QString()
            << false;
        QTest::newRow("per protocol: https first choice")
            << 0 << registryOutput(u"http=proxy.corp:8080;https=secure.corp:8443;ftp=ftp.corp:21"_s)
            << u"secure.corp"_s << u"8443"_s << QString() << false;
        QTest::newRow("per protocol: http without https")
            << 0 << registryOutput(u"ftp=ftp.corp:21;HTTP=proxy.corp:8080"_s) << u"proxy.corp"_s << u"8080"_s
            << QString() << false;
        QTest::newRow("per protocol: else the first")
            << 0 << registryOutput(u"socks=socks.corp:1080;ftp=ftp.corp:21"_s) << u"socks.corp"_s << u"1080"_s
            << QString() << false;
        QTest::newRow("per protocol with a scheme") << 0 << registryOutput(u"https=http://secure.corp:8443"_s)
                                                    << u"secure.corp"_s << u"8443"_s << QString() << false;

        QTest::newRow("exit code 1") << 1 << QString() << QString() << QString()
                                     << failurePrefix + u" with exit code: 1"_s << false;
        QTest::newRow("no ProxyServer line")
            << 0
            << u"\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\r\n"
               u"    ProxyEnable    REG_DWORD    0x0\r\n\r\n"_s
            << QString() << QString() << failurePrefix + u": no ProxyServer value in the output of reg"_s
            << true;
        QTest::newRow("empty value") << 0 << u"\r\n    ProxyServer    REG_SZ    \r\n"_s << QString()
                                     << QString()
                                     << failurePrefix + u": the ProxyServer value names no proxy"_s << true;
        QTest::newRow("per protocol without an address")
            << 0 << registryOutput(u"https="_s) << QString() << QString()
            << failurePrefix + u": the ProxyServer value names no proxy"_s << true;
    }

    void registryQuery()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, error);
        QFETCH(bool, stackTrace);

        const LogCapture log;
        const std::optional<WindowsSystemProxy::ProxyEntries> proxy =
            WindowsSystemProxy::fromRegistryQuery(exitCode, output);
        if (host.isNull()) {
            QVERIFY(!proxy);
        } else {
            QVERIFY(proxy);
            QCOMPARE(*proxy, (WindowsSystemProxy::ProxyEntries{{u"host"_s, host}, {u"port"_s, port}}));
        }
        QCOMPARE(log.records(u"ERROR"_s), error.isEmpty() ? QStringList() : QStringList{error});
        if (!error.isEmpty())
            QCOMPARE(log.hasStackTraceAfter(error), stackTrace);
    }

    void queryArguments()
    {
        QCOMPARE(QString::fromLatin1(WindowsSystemProxy::program), u"reg"_s);
        QCOMPARE(WindowsSystemProxy::arguments(),
                 (QStringList{u"query"_s,
                              u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"_s,
                              u"/v"_s, u"ProxyServer"_s}));
    }

    // Without a registry the lookup gives nothing and says why, with its stack trace.
    void noRegistryHere()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has the registry");
#else
        const LogCapture log;
        QVERIFY(!awaitTask(WindowsSystemProxy::getProxySettings()));
        const QString error = failurePrefix + u": the registry exists on Windows only"_s;
        QCOMPARE(log.records(u"ERROR"_s), QStringList{error});
        QVERIFY(log.hasStackTraceAfter(error));
#endif
    }
};

KYV_TEST_GUILESS_MAIN(TestWindowsSystemProxy)
#include "test_windows_system_proxy.moc"
