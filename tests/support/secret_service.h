#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>

// Whether a Secret Service (the keyring behind the credential store) answers on the session bus;
// scripts/with_keyring provides one.
inline bool secretServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}
