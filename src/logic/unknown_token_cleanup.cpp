#include "logic/unknown_token_cleanup.h"

#include "base/kyv_logger.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/invalid_sdk_response_exception.h"

#include <algorithm>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// The clean-up is the database's own start-up step; its records keep the database's name.
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"KyvDatabase"_s);
    return l;
}

// The keys left after deleting, or nothing when the engine could not be asked (logged).
QCoro::Task<std::optional<QList<Token>>> deleteAndKeepLeft()
{
    try {
        KyvDatabase &db = KyvDatabase::instance();
        const QList<Token> all = co_await db.getAllTokens();
        // Without a key the engine could have dropped there is nothing to ask it.
        if (std::all_of(all.cbegin(), all.cend(),
                        [](const Token &token) { return token.isNeverDeletedAsUnknown(); }))
            co_return all;
        co_return co_await db.deleteUnknownTokens(co_await UnknownTokenCleanup::getUsedTokenIds());
    } catch (const std::exception &e) {
        logger().error(u"Error while loading used token IDs: "_s + QString::fromUtf8(e.what()));
    } catch (...) {
        logger().error(u"Error while loading used token IDs: unknown error"_s);
    }
    co_return std::nullopt;
}
} // namespace

QCoro::Task<QStringList> UnknownTokenCleanup::getUsedTokenIds()
{
    // The engine is closed again on every way out. (A catch handler cannot await, so the failure is kept
    // and raised once the engine is closed.)
    std::exception_ptr failure;
    QStringList usedTokenIds;
    try {
        co_await GetApiHandler().handle();
        const GetTokenListResponse answer =
            co_await GetTokenListWithFiltersHandler(TokenState::TS_PERSONALIZED).handle();
        // A malformed entry may stand for any stored key: the list does not tell which keys are gone.
        if (answer.malformedEntries > 0)
            throw InvalidSdkResponseException(std::nullopt, u"Malformed entries in token list"_s);
        for (const TokenInfo &info : answer.tokenList) {
            if (!info.tokenId)
                throw InvalidSdkResponseException(std::nullopt, u"Token without tokenId in token list"_s);
            usedTokenIds.append(*info.tokenId);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await CloseApiHandler().handle();
    if (failure)
        std::rethrow_exception(failure);
    co_return usedTokenIds;
}

QCoro::Task<void> UnknownTokenCleanup::deleteUnknownTokens()
{
    co_await deleteAndKeepLeft();
}

QCoro::Task<void> UnknownTokenCleanup::deleteAndNameUnknownTokens(QString accessKeyText)
{
    const std::optional<QList<Token>> left = co_await deleteAndKeepLeft();
    // Naming writes, so it is left out when the keys just read show none called "UNKNOWN".
    if (left)
        co_await KyvDatabase::instance().nameUnknownTokensIfAny(*left, std::move(accessKeyText));
    else
        co_await KyvDatabase::instance().nameUnknownTokens(std::move(accessKeyText));
}
