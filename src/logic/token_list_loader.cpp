#include "logic/token_list_loader.h"

#include "base/kyv_logger.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/token_selection.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_sdk_exception.h"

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
    // One database call for all keys, as for their rows: with one call per key, service and account,
    // reading 500 keys took about 125 ms instead of 35 (access keys benchmark).
    const QList<ServiceUserMap> maps = co_await KyvDatabase::instance().getServicesUsersMaps(tokens);
    TokenMap map;
    map.reserve(tokens.size());
    for (qsizetype i = 0; i < tokens.size(); ++i)
        map.append({tokens[i], maps.value(i)});
    co_return map;
}

QCoro::Task<ServiceUserMap> TokenListLoader::getServicesUsersMap(Token token)
{
    const QList<Token> tokens{token};
    const QList<ServiceUserMap> maps = co_await KyvDatabase::instance().getServicesUsersMaps(tokens);
    co_return maps.value(0);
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
    // The stored rows of all entries that stand for one key, read at once.
    QStringList storedIds;
    for (const TokenInfo &info : infos) {
        if (info.tokenType != TokenType::TT_10000001 && info.tokenType != TokenType::TT_40000001)
            storedIds << info.tokenId.value_or(QString());
    }
    const QList<std::optional<Token>> stored =
        co_await KyvDatabase::instance().getTokensByTokenIds(storedIds);
    QList<Token> tokens;
    qsizetype next = 0;
    for (const TokenInfo &info : infos) {
        if (info.tokenType == TokenType::TT_10000001)
            continue;
        if (info.tokenType == TokenType::TT_40000001) {
            tokens << co_await KyvDatabase::instance().getElectronicHealthcardTokens();
            continue;
        }
        if (const std::optional<Token> token = _loadTokenFromDatabase(info, stored.value(next++)))
            tokens << *token;
    }
    co_return tokens;
}

std::optional<Token> TokenListLoader::_loadTokenFromDatabase(const TokenInfo &info,
                                                             const std::optional<Token> &stored)
{
    if (stored)
        return stored;
    return TokenSelection::tokenFromListEntry(info, TokenSelection::getUnknownTokenName(info));
}
