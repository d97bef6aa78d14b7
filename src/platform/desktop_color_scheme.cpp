/*
 * Tells whether the desktop prefers a dark look. The settings portal is asked first over D-Bus;
 * without a clear preference from it, the brightness of the window color decides. A portal that
 * cannot be asked or gives no number is reported as -1, which matches neither preference.
 */
#include "platform/desktop_color_scheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

using namespace Qt::StringLiterals;

int DesktopColorScheme::portalColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return -1;
    const QString service = u"org.freedesktop.portal.Desktop"_s;
    // Ask only a portal that already runs: activating one could hold up the start.
    if (!bus.interface()->isServiceRegistered(service).value())
        return -1;
    QDBusMessage call = QDBusMessage::createMethodCall(service, u"/org/freedesktop/portal/desktop"_s,
                                                       u"org.freedesktop.portal.Settings"_s, u"Read"_s);
    call << u"org.freedesktop.appearance"_s << u"color-scheme"_s;
    // This blocks the calling thread for at most 500 milliseconds. A timeout comes back as an
    // error message, so the type check below turns it into -1.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    QVariant value = reply.arguments().constFirst();
    // The answer is a variant, sometimes wrapped in a second variant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? static_cast<int>(scheme) : -1;
}

bool DesktopColorScheme::prefersDark()
{
    const int scheme = portalColorScheme();
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    // Reached for -1, 0 and any other number. Lightness runs from 0 to 1: a window color of
    // #202020 has about 0.13 and counts as dark, #f0f0f0 has about 0.94 and counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}
