#pragma once

#include "model/sdk/token_info.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "model/token_map.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

// Reads the keys the engine holds as personalized, joined with their database rows and the services and
// accounts they are used at: the list of the key management screens.
class TokenListLoader
{
public:
    // The engine's personalized keys, each with its service-user map. When the engine cannot be asked the
    // list is empty; database failures pass through.
    static QCoro::Task<TokenMap> loadTokenMap();

    // For each service the key is used at, in the database's order, the oldest account the key has there.
    static QCoro::Task<ServiceUserMap> getServicesUsersMap(Token token);

    // Opens the engine, lists the personalized keys, turns them into keys and closes the engine on every
    // way out. An engine failure gives an empty list (logged).
    static QCoro::Task<QList<Token>> _getTokenListAndLoadFromDatabase();
    // The user name and password entry is left out; a health card entry stands for all stored health
    // cards; any other entry is the key _loadTokenFromDatabase gives for it, if any. The rows are read at
    // once.
    static QCoro::Task<QList<Token>> _loadTokensFromDatabase(QList<TokenInfo> infos);
    // The key an entry stands for: its stored row or, without one, a key named as unknown; nothing (logged)
    // for an entry without stored row that lacks its identifier or type.
    static std::optional<Token> _loadTokenFromDatabase(const TokenInfo &info,
                                                       const std::optional<Token> &stored);
};
