/*
 * Finds the interface behind the default route and names its kind, using only text files under the
 * given root. current() chains the two steps: defaultRouteInterface() parses the IPv4 table and
 * falls back to the IPv6 one, then kindOf() looks at that interface's folder. Lines that don't
 * parse are skipped, and a file that cannot be read counts as empty, so failures end as an empty
 * answer.
 */
#include "platform/network_kind_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Reads 64 KiB at most, so whatever a longer route table holds beyond that is not seen.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

// An interface name as the kernel allows it; anything else is not looked up as a path.
bool isInterfaceName(const QString &name)
{
    // Linux limits a name to 15 characters plus the terminating zero. The dots and the slash are
    // refused because the name becomes a folder name in kindOf() and could lead out of
    // /sys/class/net.
    return !name.isEmpty() && name.size() <= 15 && name != u"."_s && name != u".."_s &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

struct Route
{
    QString interface;
    quint64 metric = std::numeric_limits<quint64>::max();
};

void takeIfBetter(std::optional<Route> &best, const QString &interface, quint64 metric)
{
    // Loopback never counts as the way out.
    if (interface == u"lo"_s || !isInterfaceName(interface))
        return;
    // Strictly lower wins, so of two routes with equal metrics the first listed stays: 600, 100,
    // 100 selects the second.
    if (!best || metric < best->metric)
        best = Route{interface, metric};
}

// IPv4: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", addresses in hexadecimal.
std::optional<Route> ipv4Default(const QString &root)
{
    constexpr unsigned routeUp = 0x1;
    std::optional<Route> best;
    const QList<QByteArray> lines = readSmallFile(root + u"/proc/net/route"_s).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() < 8)
            continue;
        bool flagsOk = false;
        bool metricOk = false;
        const uint flags = f[3].toUInt(&flagsOk, 16);
        const quint64 metric = f[6].toULongLong(&metricOk, 10);
        // A default route has both destination and mask zero; a zero destination with another mask
        // is a narrower route.
        if (f[1] == "00000000" && f[7] == "00000000" && flagsOk && metricOk && (flags & routeUp))
            takeIfBetter(best, QString::fromLatin1(f[0]), metric);
    }
    return best;
}

// IPv6: "destination prefix source prefix next-hop metric refcount use flags interface", hexadecimal.
std::optional<Route> ipv6Default(const QString &root)
{
    std::optional<Route> best;
    const QByteArray zero(32, '0');
    for (const QByteArray &line : readSmallFile(root + u"/proc/net/ipv6_route"_s).split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10)
            continue;
        bool metricOk = false;
        // Hexadecimal here, unlike the IPv4 table: "00000400" is 1024.
        const quint64 metric = f[5].toULongLong(&metricOk, 16);
        if (f[0] == zero && f[1] == "00" && metricOk)
            takeIfBetter(best, QString::fromLatin1(f[9]), metric);
    }
    return best;
}

} // namespace

std::optional<NetworkKind> NetworkKindProbe::current(const QString &root)
{
    const std::optional<QString> interface = defaultRouteInterface(root);
    if (!interface)
        return std::nullopt;
    return kindOf(root, *interface);
}

std::optional<QString> NetworkKindProbe::defaultRouteInterface(const QString &root)
{
    std::optional<Route> route = ipv4Default(root);
    // The two tables' metrics are never compared: an IPv4 default route wins even over an IPv6 one
    // with a lower metric.
    if (!route)
        route = ipv6Default(root);
    if (!route)
        return std::nullopt;
    return route->interface;
}

std::optional<NetworkKind> NetworkKindProbe::kindOf(const QString &root, const QString &interface)
{
    if (!isInterfaceName(interface))
        return std::nullopt;
    const QString dir = root + u"/sys/class/net/"_s + interface;
    QByteArray deviceType;
    for (const QByteArray &line : readSmallFile(dir + u"/uevent"_s).split('\n')) {
        if (line.startsWith("DEVTYPE="))
            deviceType = line.mid(8).trimmed();
    }
    // Wireless and tunnel tests come before the Ethernet one, because such interfaces can also
    // report hardware type 1.
    if (deviceType == "wlan" || QFileInfo::exists(dir + u"/wireless"_s) ||
        QFileInfo::exists(dir + u"/phy80211"_s))
        return NetworkKind::WiFi;
    if (deviceType == "wwan")
        return NetworkKind::Mobile;
    if (deviceType == "wireguard" || QFileInfo::exists(dir + u"/tun_flags"_s))
        return NetworkKind::Vpn;
    // Hardware type 1 is Ethernet, also a virtual one and wired bridges, bonds and VLANs; other types
    // are not named.
    static const QList<QByteArray> wired{QByteArray(), "bridge", "bond", "vlan"};
    // The empty entry matches an interface whose uevent has no DEVTYPE line.
    if (wired.contains(deviceType) && readSmallFile(dir + u"/type"_s).trimmed() == "1")
        return NetworkKind::Ethernet;
    return std::nullopt;
}
