#include "logic/token_selection.h"

#include "base/kyv_logger.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/request_ui.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/exceptions/no_tokens_available_exception.h"
#include "model/exceptions/no_tokens_for_authentication_available_exception.h"
#include "model/exceptions/requested_token_not_found_exception.h"
#include "platform/kyv_client.h"
#include "utils/app_localizations.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenSelection"_s);
    return l;
}
} // namespace

QString TokenSelection::getUnknownTokenName(const TokenInfo &info)
{
    const AppLocalizations &texts = AppLocalizations::of();
    if (info.tokenType && Token::isStickTokenType(*info.tokenType))
        return info.commonName ? *info.commonName : texts.getTokenDisplayName(*info.tokenType);
    // An entry without a type compares unequal here, so it ends up with the general name below.
    if (info.tokenType == TokenType::TT_40000001)
        return texts.egk();
    return texts.unknown_access_key();
}

std::optional<Token> TokenSelection::tokenFromListEntry(const TokenInfo &info, const QString &name)
{
    if (!info.tokenId || !info.tokenType) {
        logger().warning(info.tokenId ? u"Ignore a listed key without token type"_s
                                      : u"Ignore a listed key without token ID"_s);
        return std::nullopt;
    }
    return Token::fromTokenInfo(info, name);
}

QCoro::Task<QList<TokenInfo>> TokenSelection::_listTokens(TokenState state,
                                                          QList<TokenType> allowedTokenTypes, Service service)
{
    GetTokenListWithFiltersHandler handler(state, allowedTokenTypes, service);
    const GetTokenListResponse response = co_await handler.handle();
    co_return response.tokenList;
}

QCoro::Task<QList<Token>> TokenSelection::_getPersonalizedTokens(QList<TokenType> allowedTokenTypes,
                                                                 Service service)
{
    const QList<TokenInfo> infos =
        co_await _listTokens(TokenState::TS_PERSONALIZED, allowedTokenTypes, service);
    co_return co_await _loadFromDatabase(infos);
}

QCoro::Task<QList<Token>> TokenSelection::_getNotPersonalizedTokens(QList<TokenType> allowedTokenTypes,
                                                                    Service service)
{
    const QList<TokenInfo> infos =
        co_await _listTokens(TokenState::TS_NON_PERSONALIZED, allowedTokenTypes, service);
    const QString name = AppLocalizations::of().new_access_key();
    QList<Token> tokens;
    for (const TokenInfo &info : infos) {
        if (const std::optional<Token> token = tokenFromListEntry(info, name))
            tokens << *token;
    }
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const Token &a, const Token &b) { return a.compareStrength(b) > 0; });
    co_return tokens;
}

// Leaves out keys already registered at the service, so that a registration doesn't offer them
// again. The database is asked once per key, and its failures aren't caught here, unlike in
// _loadFromDatabase.
QCoro::Task<QList<Token>>
TokenSelection::_getPersonalizedTokensExceptForService(QList<TokenType> allowedTokenTypes, Service service)
{
    const QList<Token> personalized = co_await _getPersonalizedTokens(allowedTokenTypes, service);
    QList<Token> result;
    for (const Token &token : personalized) {
        const QList<Service> services = co_await KyvDatabase::instance().getServicesForToken(token);
        const bool registeredHere = std::any_of(services.cbegin(), services.cend(),
                                                [&](const Service &s) { return s.hasSameId(service); });
        if (!registeredHere)
            result << token;
    }
    co_return result;
}

QCoro::Task<QList<Token>> TokenSelection::_loadFromDatabase(QList<TokenInfo> infos)
{
    QList<Token> tokens;
    for (const TokenInfo &info : infos) {
        if (info.tokenType == TokenType::TT_10000001) {
            const QString name = AppLocalizations::of().getTokenDisplayName(TokenType::TT_10000001);
            if (const std::optional<Token> token = tokenFromListEntry(info, name))
                tokens << *token;
            continue;
        }
        std::optional<Token> stored;
        try {
            const QString tokenId = info.tokenId.value_or(QString());
            stored = co_await KyvDatabase::instance().getTokenByTokenId(tokenId);
        } catch (const KyvDatabaseException &) {
            stored.reset();
        }
        if (!stored) {
            if (const std::optional<Token> token = tokenFromListEntry(info, getUnknownTokenName(info)))
                tokens << *token;
            continue;
        }
        // The engine knows best which reader holds a USB key right now.
        if (stored->isStickToken())
            stored->readerName = info.readerName;
        tokens << *stored;
    }
    co_return tokens;
}

// Does for one demanded identifier what _loadFromDatabase does for a list, with the same handling
// of database failures. The substitute name is the general one here, whatever the key's type.
QCoro::Task<Token> TokenSelection::_loadTokenFromDatabase(TokenIdentifier allowedToken)
{
    if (allowedToken.tokenType == TokenType::TT_10000001) {
        const QString name = AppLocalizations::of().getTokenDisplayName(TokenType::TT_10000001);
        co_return Token::fromTokenIdentifier(allowedToken, name);
    }
    std::optional<Token> stored;
    try {
        const QString tokenId = allowedToken.tokenId.value_or(QString());
        stored = co_await KyvDatabase::instance().getTokenByTokenId(tokenId);
    } catch (const KyvDatabaseException &) {
        stored.reset();
    }
    if (stored)
        co_return *stored;
    co_return Token::fromTokenIdentifier(allowedToken, AppLocalizations::of().unknown_access_key());
}

// The list must not be empty, since its first key is the starting choice. A key without an access
// time never replaces the choice, and equal times keep the earlier key: with none, 100, 300 and
// 300 the third key is chosen. When no key has a time, the first one stays.
Token TokenSelection::_getLastAccessedToken(const QList<Token> &tokens)
{
    Token chosen = tokens.first();
    for (const Token &token : tokens) {
        if (token.lastAccess && (!chosen.lastAccess || *chosen.lastAccess < *token.lastAccess))
            chosen = token;
    }
    return chosen;
}

// The list must not be empty. The kind of key outranks its last use: a USB key last used at 100 is
// chosen over an automatic key used at 900. Access times count only among members of the first
// group that has any.
Token TokenSelection::_getStrongestLastAccessedToken(const QList<Token> &tokens)
{
    const std::function<bool(const Token &)> groups[] = {
        [](const Token &t) { return t.isStickToken(); },
        [](const Token &t) { return t.isAutoToken(); },
        [](const Token &t) { return t.isHardToken(); },
        [](const Token &t) { return t.tokenType == TokenType::TT_70000002; },
        [](const Token &t) { return t.tokenType == TokenType::TT_10000002; },
    };
    for (const auto &inGroup : groups) {
        QList<Token> members;
        std::copy_if(tokens.cbegin(), tokens.cend(), std::back_inserter(members), inGroup);
        if (!members.isEmpty())
            return _getLastAccessedToken(members);
    }
    // Reached when no group has a member. A user name and password entry is then preferred to
    // kinds not listed above, and without one the first key is taken.
    const auto usernamePassword =
        std::find_if(tokens.cbegin(), tokens.cend(), [](const Token &t) { return t.isUsernamePassword(); });
    return usernamePassword != tokens.cend() ? *usernamePassword : tokens.first();
}

// Prefers keys registered at the service, even when another key was used more recently. If none is
// registered there, the whole list competes, so a list with at least one key always gives a
// result.
QCoro::Task<Token> TokenSelection::_preselectTokenForAuthentication(QList<Token> tokens, Service service)
{
    QList<Token> candidates;
    for (const Token &token : tokens) {
        const QList<Service> services = co_await KyvDatabase::instance().getServicesForToken(token);
        if (std::any_of(services.cbegin(), services.cend(),
                        [&](const Service &s) { return s.hasSameId(service); }))
            candidates << token;
    }
    co_return _getLastAccessedToken(candidates.isEmpty() ? tokens : candidates);
}

// At least one of the two lists must hold a key, because the final fallback takes its choice from
// the second list without checking it.
Token TokenSelection::_preselectTokenForRegisterAndAddToken(const QList<Token> &personalized,
                                                            const QList<Token> &notPersonalized)
{
    if (!personalized.isEmpty()) {
        const Token strongest = _getStrongestLastAccessedToken(personalized);
        // A password entry or health card gives way to a new key when there is one. With no new
        // key to offer, it is still preselected.
        const bool weak = strongest.isUsernamePassword() || strongest.isElectronicHealthCard();
        if (!(weak && !notPersonalized.isEmpty()))
            return strongest;
    }
    return _getStrongestLastAccessedToken(notPersonalized);
}

QCoro::Task<TransactionTokens>
TokenSelection::getTokensForTransaction(std::optional<TokenIdentifier> allowedToken,
                                        QList<TokenType> allowedTokenTypes, Service service, UseCase useCase,
                                        ClientCustomization clientCustomization, RequestUi &ui)
{
    if (isRegistration(useCase)) {
        QList<Token> personalized =
            co_await _getPersonalizedTokensExceptForService(allowedTokenTypes, service);
        // When the service wants a new key on registration, only USB keys and health cards remain
        // of the personalized ones. This happens before the check for empty lists, so dropping the
        // last key can lead to the dialog or the exception below.
        if (clientCustomization.newTokenOnRegister().value_or(false)) {
            personalized.removeIf(
                [](const Token &t) { return !t.isStickToken() && !t.isElectronicHealthCard(); });
        }
        QList<Token> notPersonalized = co_await _getNotPersonalizedTokens(allowedTokenTypes, service);
        if (personalized.isEmpty() && notPersonalized.isEmpty()) {
            const QString message = u"No tokens for "_s + useCaseText(useCase) + u" available"_s;
            // Other platforms fail at once. On a desktop the dialog is shown at most once per
            // request: both lists are read again afterwards, and a second empty result raises the
            // same exception.
            if (!KyvClient::isDesktopClient())
                throw NoTokensAvailableException(service.serviceName, message);
            co_await ui.showHardwareTokenDialog(clientCustomization, false);
            personalized = co_await _getPersonalizedTokensExceptForService(allowedTokenTypes, service);
            notPersonalized = co_await _getNotPersonalizedTokens(allowedTokenTypes, service);
            if (personalized.isEmpty() && notPersonalized.isEmpty())
                throw NoTokensAvailableException(service.serviceName, message);
        }
        // One list is known to hold a key by now, as the preselection requires.
        const Token preselected = _preselectTokenForRegisterAndAddToken(personalized, notPersonalized);
        co_return TransactionTokens{personalized, notPersonalized, preselected};
    }

    QList<Token> personalized = co_await _getPersonalizedTokens(allowedTokenTypes, service);
    // Without a demanded key, every personalized key the engine allows is offered, including those
    // not registered at the service; registration only influences the preselection.
    if (!allowedToken) {
        if (personalized.isEmpty()) {
            if (!KyvClient::isDesktopClient())
                throw NoTokensForAuthenticationAvailableException(service.serviceName);
            co_await ui.showHardwareTokenDialog(clientCustomization, true);
            personalized = co_await _getPersonalizedTokens(allowedTokenTypes, service);
            if (personalized.isEmpty())
                throw NoTokensForAuthenticationAvailableException(service.serviceName);
        }
        const Token preselected = co_await _preselectTokenForAuthentication(personalized, service);
        co_return TransactionTokens{personalized, {}, preselected};
    }

    const QString demandedId = allowedToken->tokenId.value_or(QString());
    const auto demanded = std::find_if(personalized.cbegin(), personalized.cend(),
                                       [&](const Token &t) { return t.tokenId == demandedId; });
    // A demanded key must be in the engine's current list; a database row alone isn't enough. No
    // dialog is offered in this case.
    if (demanded == personalized.cend())
        throw RequestedTokenNotFoundException(service.serviceName);
    const TokenIdentifier identifier = *allowedToken;
    const Token preselected = co_await _loadTokenFromDatabase(identifier);
    // The demanded key is both the whole choice and the preselection, so the user can't switch to
    // another.
    co_return TransactionTokens{{preselected}, {}, preselected};
}
