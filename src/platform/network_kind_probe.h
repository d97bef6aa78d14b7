#pragma once

#include <QString>

#include <optional>

// The kinds of network the connectivity check names in the log.
enum class NetworkKind
{
    WiFi,
    Ethernet,
    Mobile,
    Vpn
};

// Linux: the kind of the interface that the default route leaves through, read from the kernel's route
// tables (/proc/net/route, then /proc/net/ipv6_route) and its description of the interface
// (/sys/class/net/<interface>). Plain file reads: no daemon is asked and nothing is loaded.
class NetworkKindProbe
{
public:
    // Empty when there is no default route or its interface is of another kind. A `root` folder stands in
    // for the file system's root (tests); empty means the real one.
    static std::optional<NetworkKind> current(const QString &root = QString());

    // The interface of the default route with the lowest metric, IPv4 first; empty when there is none.
    static std::optional<QString> defaultRouteInterface(const QString &root);
    // The kind of `interface` by its device type, wireless and tunnel attributes and hardware type.
    static std::optional<NetworkKind> kindOf(const QString &root, const QString &interface);
};
