/*
 * Converts proxy modes to the names used for storage and logs, and back again; the comparison is
 * exact, so "manual" gives NONE.
 */
#include "utils/settings/proxy_mode.h"

using namespace Qt::StringLiterals;

QString proxyModeName(ProxyMode mode)
{
    switch (mode) {
    case ProxyMode::SYSTEM:
        return u"SYSTEM"_s;
    case ProxyMode::MANUAL:
        return u"MANUAL"_s;
    case ProxyMode::NONE:
        // Leaves the switch for the final return, which also covers values outside the
        // enumerators.
        break;
    }
    return u"NONE"_s;
}

ProxyMode proxyModeFromString(const QString &text)
{
    if (text == u"SYSTEM")
        return ProxyMode::SYSTEM;
    if (text == u"MANUAL")
        return ProxyMode::MANUAL;
    return ProxyMode::NONE;
}

QString proxyModeTextForm(ProxyMode mode)
{
    return u"ProxyMode."_s + proxyModeName(mode);
}
