#pragma once

#include "model/client_customization.h"
#include "model/sdk/token_identifier.h"
#include "model/sdk/token_info.h"
#include "model/sdk/token_state.h"
#include "model/sdk/token_type.h"
#include "model/sdk/use_case.h"
#include "model/service.h"
#include "model/token.h"
#include "model/transaction_tokens.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class RequestUi;

// Chooses the keys a request may use, joining the engine's token list with the database's rows, and the
// key the transaction screen starts with.
class TokenSelection
{
public:
    // Raises NoTokensForAuthenticationAvailableException (700001), NoTokensAvailableException (700002) or
    // RequestedTokenNotFoundException (700004); engine and database failures pass through. On desktops an
    // empty result first asks the user to insert a USB key and looks again.
    static QCoro::Task<TransactionTokens> getTokensForTransaction(std::optional<TokenIdentifier> allowedToken,
                                                                  QList<TokenType> allowedTokenTypes,
                                                                  Service service, UseCase useCase,
                                                                  ClientCustomization clientCustomization,
                                                                  RequestUi &ui);

    // The name of a key the engine lists and the database does not know.
    static QString getUnknownTokenName(const TokenInfo &info);
    // Token::fromTokenInfo of an entry of the engine's token list, or nothing (logged at warning level) when
    // the entry lacks its identifier or its type, so that such an entry costs only its own key.
    static std::optional<Token> tokenFromListEntry(const TokenInfo &info, const QString &name);

    static QCoro::Task<QList<Token>> _getPersonalizedTokens(QList<TokenType> allowedTokenTypes,
                                                            Service service);
    static QCoro::Task<QList<Token>> _getNotPersonalizedTokens(QList<TokenType> allowedTokenTypes,
                                                               Service service);
    static QCoro::Task<QList<Token>>
    _getPersonalizedTokensExceptForService(QList<TokenType> allowedTokenTypes, Service service);
    static QCoro::Task<QList<Token>> _loadFromDatabase(QList<TokenInfo> infos);
    static QCoro::Task<Token> _loadTokenFromDatabase(TokenIdentifier allowedToken);
    static QCoro::Task<Token> _preselectTokenForAuthentication(QList<Token> tokens, Service service);
    static Token _preselectTokenForRegisterAndAddToken(const QList<Token> &personalized,
                                                       const QList<Token> &notPersonalized);
    static Token _getStrongestLastAccessedToken(const QList<Token> &tokens);
    static Token _getLastAccessedToken(const QList<Token> &tokens);

private:
    static QCoro::Task<QList<TokenInfo>> _listTokens(TokenState state, QList<TokenType> allowedTokenTypes,
                                                     Service service);
};
