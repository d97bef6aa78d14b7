/*
 * Filters the key list by a lower-cased substring search over texts built the way the user sees
 * them. Each entry is tested by matches, which tries the key's own texts first and its services
 * and accounts only when those fail.
 */
#include "logic/token_map_filter.h"

#include "utils/app_localizations.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {
QString displayName(const Token &token)
{
    // The reader name replaces the type's name here, so such a key isn't found by its type's
    // display name.
    if (token.isStickToken() && token.readerName)
        return *token.readerName;
    return AppLocalizations::of().getTokenDisplayName(token.tokenType);
}

QString creationDate(const Token &token)
{
    if (!token.creationDate)
        return QString();
    // The search runs on this formatted text, so "24.12." finds keys created on 24 December of
    // whichever year.
    return QDateTime::fromMSecsSinceEpoch(*token.creationDate)
        .toLocalTime()
        .toString(u"dd.MM.yyyy, HH:mm:ss"_s);
}
} // namespace

TokenMap TokenMapFilter::filterTokensMap(const TokenMap &tokenMap, const QString &searchText)
{
    TokenMap shown;
    for (const auto &[token, serviceUserMap] : tokenMap) {
        if (matches(token, serviceUserMap, searchText))
            shown.append({token, serviceUserMap});
    }
    return shown;
}

bool TokenMapFilter::matches(const Token &token, const ServiceUserMap &serviceUserMap,
                             const QString &searchText)
{
    const QString wanted = searchText.toLower();
    const auto has = [&wanted](const QString &text) {
        return text.toLower().contains(wanted);
    };
    if (has(token.tokenName) || has(displayName(token)) || has(token.tokenId) || has(creationDate(token)))
        return true;
    for (const auto &[service, user] : serviceUserMap) {
        if (has(service.serviceName) || has(user && user->accountId ? *user->accountId : QString()))
            return true;
    }
    return false;
}
