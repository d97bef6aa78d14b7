#pragma once

#include "base/guarded_task.h"
#include "model/token.h"
#include "model/transaction_screen_data.h"
#include "ui/screen.h"
#include "utils/localized_text.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class CollapsibleSection;
class KyvIconButton;
class PageFrame;
class QVBoxLayout;
class TokenRow;

// What the token choice closes with: the tapped key, and whether it came from a reload (then it is none
// of the request's own key objects).
struct TokenChoiceResult
{
    std::optional<Token> token;
    bool fromReload = false;
};
Q_DECLARE_METATYPE(TokenChoiceResult)

// The keys a request may use, grouped for its use case in collapsible sections; a tap on a key closes the
// screen with it, the back action without result. Registrations group keys already set up and new keys;
// authentications the keys this service knows and the other suitable ones. On desktops the refresh button
// looks again, so that a USB key inserted after the request began is listed.
class TokenChoiceScreen : public Screen
{
    Q_OBJECT

public:
    TokenChoiceScreen(Token selectedToken, TransactionScreenData transactionScreenData,
                      QWidget *parent = nullptr);

    const QList<Token> &personalizedTokens() const { return _personalizedTokens; }
    const QList<Token> &notPersonalizedTokens() const { return _notPersonalizedTokens; }
    // Authentication only; empty until read.
    const QList<Token> &tokensForService() const { return _tokensForService; }
    bool tokensForServiceLoaded() const { return _tokensForServiceLoaded; }

    PageFrame *frame() const { return _frame; }
    // nullptr on phones.
    KyvIconButton *refreshButton() const { return _refreshButton; }
    QList<CollapsibleSection *> sections() const;
    QList<TokenRow *> rows() const;

    // Looks for the request's keys again (desktop refresh).
    GuardedTask<void> reloadTokens();

    static std::optional<TokenChoiceResult> resultOf(const std::optional<QVariant> &value);

signals:
    // The sections were built anew.
    void rebuilt();

private:
    GuardedTask<void> _loadTokensForService(int generation, QList<Token> tokens, Service service);
    bool _isRegistration() const;
    void _startTokensForService();
    void _rebuild();
    void _buildRegisterTokenChoice();
    void _buildAuthTokenChoice();
    CollapsibleSection *_section(const LocalizedText &title, const QList<Token> &tokens, bool isPersonalized,
                                 bool expanded);
    void _choose(const Token &token);

    Token _selectedToken;
    TransactionScreenData _data;
    QList<Token> _personalizedTokens;
    QList<Token> _notPersonalizedTokens;
    QList<Token> _tokensForService;
    bool _tokensForServiceLoaded = false;
    int _serviceGeneration = 0;
    bool _reloaded = false;
    bool _reloading = false;

    PageFrame *_frame = nullptr;
    KyvIconButton *_refreshButton = nullptr;
    QWidget *_list = nullptr;
    QVBoxLayout *_listLayout = nullptr;
};
