// The network kind of the default route's interface, read from route tables and interface descriptions
// laid out in a folder the way the kernel shows them.

#include "platform/network_kind_probe.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The columns stand in the order in which route() joins its fields. Written alone, as in the "IPv6
// only" row, it gives a route table that exists but lists no route.
const QByteArray routeHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// An IPv4 route line; a default route has destination and mask 0.
QByteArray route(const QByteArray &interface, bool isDefault, int metric, const QByteArray &flags = "0003")
{
    return interface + "\t" + (isDefault ? "00000000" : "000200C0") + "\t010200C0\t" + flags + "\t0\t0\t" +
           QByteArray::number(metric) + "\t" + (isDefault ? "00000000" : "00FFFFFF") + "\t0\t0\t0\n";
}

// An IPv6 default route line: destination and source are 32 zeros with prefix length 00. The
// interface name comes last here, not first as in the IPv4 table.
QByteArray ipv6Default(const QByteArray &interface, int metric)
{
    // The metric is hexadecimal here but decimal in route(): 1024 is written as 00000400.
    return QByteArray(32, '0') + " 00 " + QByteArray(32, '0') + " 00 fd000000000000000000000000000001 " +
           QByteArray::number(metric, 16).rightJustified(8, '0') + " 00000002 00000000 00000003 " +
           interface + "\n";
}

void write(const QString &path, const QByteArray &content)
{
    // Opening a file for writing does not create its parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure this marks the test as failed but returns from this helper alone; the calling
    // test function goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An interface: "type" holds its hardware type, "uevent" its device type, `extra` marker entries.
void addInterface(const QString &root, const QString &name, const QByteArray &type,
                  const QByteArray &deviceType, const QStringList &extra = {})
{
    const QString dir = root + u"/sys/class/net/"_s + name;
    write(dir + u"/type"_s, type + "\n");
    // Without a device type the DEVTYPE line is left out altogether, not written with an empty
    // value.
    write(dir + u"/uevent"_s, (deviceType.isEmpty() ? QByteArray() : "DEVTYPE=" + deviceType + "\n") +
                                  "INTERFACE=" + name.toLatin1());
    // Every marker is made as an empty folder, "tun_flags" too, so a probe can go by its presence
    // but not by its content.
    for (const QString &entry : extra)
        QDir().mkpath(dir + u"/"_s + entry);
}

} // namespace

class TestNetworkKindProbe : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("deviceType");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("kind"); // -1: none
        QTest::newRow("ethernet") << QByteArray("1") << QByteArray() << QStringList()
                                  << int(NetworkKind::Ethernet);
        // Hardware type 1 does not settle the kind: this row and the plain one are Ethernet,
        // "wlan" makes it Wi-Fi, and "bluetooth" below gives no kind.
        QTest::newRow("bridge") << QByteArray("1") << QByteArray("bridge") << QStringList()
                                << int(NetworkKind::Ethernet);
        QTest::newRow("wifi by device type")
            << QByteArray("1") << QByteArray("wlan") << QStringList() << int(NetworkKind::WiFi);
        // Has no device type, so the folder is the one thing that sets this row apart from
        // "ethernet".
        QTest::newRow("wifi by its wireless folder")
            << QByteArray("1") << QByteArray() << QStringList{u"wireless"_s} << int(NetworkKind::WiFi);
        QTest::newRow("mobile") << QByteArray("519") << QByteArray("wwan") << QStringList()
                                << int(NetworkKind::Mobile);
        QTest::newRow("tunnel") << QByteArray("65534") << QByteArray() << QStringList{u"tun_flags"_s}
                                << int(NetworkKind::Vpn);
        QTest::newRow("wireguard") << QByteArray("65534") << QByteArray("wireguard") << QStringList()
                                   << int(NetworkKind::Vpn);
        QTest::newRow("point to point") << QByteArray("512") << QByteArray() << QStringList() << -1;
        QTest::newRow("bluetooth") << QByteArray("1") << QByteArray("bluetooth") << QStringList() << -1;
    }

    // The kind of the interface the default route leaves through.
    void kinds()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, deviceType);
        QFETCH(QStringList, extra);
        QFETCH(int, kind);
        QTemporaryDir root;
        // A single default route makes net0 the only candidate, so a wrong result points to the
        // classification and not to the choice of route.
        write(root.filePath(u"proc/net/route"_s), routeHeader + route("net0", true, 0));
        addInterface(root.path(), u"net0"_s, type, deviceType, extra);
        const std::optional<NetworkKind> found = NetworkKindProbe::current(root.path());
        // The optional is folded into an int, with -1 for no value, to match the column.
        QCOMPARE(found ? int(*found) : -1, kind);
    }

    void defaultRoute_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QString>("interface"); // empty: none
        // The eth9 line has the lower metric, 0 against 100, but is no default route and must not
        // win.
        QTest::newRow("the default route's interface")
            << routeHeader + route("eth9", false, 0) + route("eth0", true, 100) << QByteArray() << u"eth0"_s;
        // The winner stands second, so taking the first default route found would fail.
        QTest::newRow("the lowest metric wins")
            << routeHeader + route("wlan0", true, 600) + route("eth0", true, 100) << QByteArray()
            << u"eth0"_s;
        // With metric 0 the eth0 route would win if its flags were ignored.
        QTest::newRow("a route that is down does not count")
            << routeHeader + route("eth0", true, 0, "0002") + route("wlan0", true, 600) << QByteArray()
            << u"wlan0"_s;
        // The loopback entry has the lower metric, 1 against 1024, and still must be passed over.
        QTest::newRow("IPv6 only") << routeHeader << ipv6Default("lo", 1) + ipv6Default("wlan0", 1024)
                                   << u"wlan0"_s;
        QTest::newRow("no default route")
            << routeHeader + route("eth0", false, 0) << QByteArray() << QString();
        QTest::newRow("no tables") << QByteArray() << QByteArray() << QString();
        QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense\n\n\t\t\t") << QByteArray("x y z\n")
                                 << QString();
        // Used as a folder name under sys/class/net, this name would lead out of that folder, so
        // it must count as no interface.
        QTest::newRow("a name that is no interface name")
            << routeHeader + route("../../etc", true, 0) << QByteArray() << QString();
    }

    void defaultRoute()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(QString, interface);
        QTemporaryDir root;
        // An empty column leaves the file out instead of writing an empty one, which tests a
        // missing table.
        if (!ipv4.isEmpty())
            write(root.filePath(u"proc/net/route"_s), ipv4);
        if (!ipv6.isEmpty())
            write(root.filePath(u"proc/net/ipv6_route"_s), ipv6);
        const std::optional<QString> found = NetworkKindProbe::defaultRouteInterface(root.path());
        QCOMPARE(found.value_or(QString()), interface);
    }
};

KYV_TEST_GUILESS_MAIN(TestNetworkKindProbe)
#include "test_network_kind_probe.moc"
