/*
 * Joins the keys the engine reports with what the database knows about them. loadTokenMap first
 * gets the tokens, for which the engine is opened, asked and closed before the database is read,
 * and then adds the services and users of each. Engine errors are logged and give an empty map, so
 * an empty result does not prove that there are no keys.
 */
#include "logic/token_list_loader.h"

#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/token_selection.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "utils/helpers/kyv_logger.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenListLoader"_s);
    return l;
}
} // namespace

QCoro::Task<TokenMap> TokenListLoader::loadTokenMap()
{
    const QList<Token> tokens = co_await _getTokenListAndLoadFromDatabase();
    TokenMap map;
    for (const Token &token : tokens)
        map.append({token, co_await getServicesUsersMap(token)});
    co_return map;
}

QCoro::Task<ServiceUserMap> TokenListLoader::getServicesUsersMap(Token token)
{
    KyvDatabase &db = KyvDatabase::instance();
    const QList<Service> services = co_await db.getServicesForToken(token);
    ServiceUserMap map;
    // Pairs are appended in the order the database returns the services.
    for (const Service &service : services)
        map.append({service, co_await db.getOldestUserForTokenAndService(token, service)});
    co_return map;
}

QCoro::Task<QList<Token>> TokenListLoader::_getTokenListAndLoadFromDatabase()
{
    // The engine is closed on every way out. (A catch handler cannot await, so closing follows it.)
    std::optional<QList<TokenInfo>> infos;
    try {
        co_await GetApiHandler().handle();
        const GetTokenListResponse answer =
            co_await GetTokenListWithFiltersHandler(TokenState::TS_PERSONALIZED).handle();
        infos = answer.tokenList;
    } catch (const KyvSdkException &e) {
        // infos stays empty here, which the check after closing uses to tell a failed read from an
        // empty list.
        logger().error(u"Unable to read the engine's keys: "_s + e.toString());
    }
    try {
        co_await CloseApiHandler().handle();
    } catch (const KyvSdkException &e) {
        logger().error(u"Unable to close the engine: "_s + e.toString());
        // A failed close discards the keys even if they were read.
        co_return QList<Token>();
    }
    if (!infos)
        co_return QList<Token>();
    co_return co_await _loadTokensFromDatabase(*infos);
}

QCoro::Task<QList<Token>> TokenListLoader::_loadTokensFromDatabase(QList<TokenInfo> infos)
{
    QList<Token> tokens;
    for (const TokenInfo &info : infos) {
        if (info.tokenType == TokenType::TT_10000001)
            continue;
        if (info.tokenType == TokenType::TT_40000001) {
            // The engine's entry just signals this type; the tokens themselves come from the
            // database.
            tokens << co_await KyvDatabase::instance().getElectronicHealthcardTokens();
            continue;
        }
        tokens << co_await _loadTokenFromDatabase(info);
    }
    co_return tokens;
}

QCoro::Task<Token> TokenListLoader::_loadTokenFromDatabase(TokenInfo info)
{
    std::optional<Token> stored;
    try {
        stored = co_await KyvDatabase::instance().getTokenByTokenId(info.tokenId.value_or(QString()));
    } catch (const KyvDatabaseException &) {
        // A failed lookup is treated like a key that is not stored.
        stored.reset();
    }
    if (stored)
        co_return *stored;
    // An unknown key still appears in the list, built from the engine's data with a substitute
    // name. Nothing is written to the database here.
    co_return Token::fromTokenInfo(info, TokenSelection::getUnknownTokenName(info));
}
