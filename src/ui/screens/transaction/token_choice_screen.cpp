#include "ui/screens/transaction/token_choice_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "logic/token_selection.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "ui/screens/transaction/screen_request_ui.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/token_row.h"
#include "ui/widgets/ui_texts.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenChoiceScreen"_s);
    return l;
}

// Two keys are the same only if type and id both match; an id alone is not enough here.
bool sameKey(const Token &a, const Token &b)
{
    return a.tokenType == b.tokenType && a.tokenId == b.tokenId;
}

bool containsKey(const QList<Token> &tokens, const Token &token)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token &t) { return sameKey(t, token); });
}
} // namespace

TokenChoiceScreen::TokenChoiceScreen(Token selectedToken, TransactionScreenData transactionScreenData,
                                     QWidget *parent)
    : Screen(parent)
    , _selectedToken(std::move(selectedToken))
    , _data(std::move(transactionScreenData))
    , _personalizedTokens(_data.transactionTokens.personalizedTokens)
    , _notPersonalizedTokens(_data.transactionTokens.notPersonalizedTokens)
{
    setObjectName(u"tokenChoiceScreen"_s);
    const bool dark = _data.clientCustomization.useDarkColors();
    const LocalizedText title =
        _isRegistration() ? &AppLocalizations::choice_per_type : &AppLocalizations::user_key_choice;
    LanguageBinding::setAccessibleName(this, title);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _frame = new PageFrame(title, dark, TitleBar::Leading::Back, this);
    outer->addWidget(_frame);
    if (KyvClient::isDesktopClient()) {
        _refreshButton = new KyvIconButton(
            u"assets/icons/refresh.svg"_s, UiTexts::refresh, KyvColors::color(KyvColors::accentBlue),
            [this] { startDetached(reloadTokens(), logger(), u"Reloading the keys"_s); });
        _refreshButton->setObjectName(u"tokenChoiceRefreshButton"_s);
        _frame->titleBar()->addAction(_refreshButton);
    }
    _list = new QWidget;
    _list->setObjectName(u"tokenChoiceList"_s);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(10);
    _frame->setScrollableContent(_list);

    if (!_isRegistration())
        _startTokensForService();
    _rebuild();
}

std::optional<TokenChoiceResult> TokenChoiceScreen::resultOf(const std::optional<QVariant> &value)
{
    // No value, a value of another type and a result without a token all count as no choice.
    if (!value || !value->canConvert<TokenChoiceResult>())
        return std::nullopt;
    TokenChoiceResult result = value->value<TokenChoiceResult>();
    if (!result.token)
        return std::nullopt;
    return result;
}

bool TokenChoiceScreen::_isRegistration() const
{
    return isRegistration(_data.useCase);
}

void TokenChoiceScreen::_startTokensForService()
{
    _tokensForServiceLoaded = false;
    const int generation = ++_serviceGeneration;
    startDetached(_loadTokensForService(generation, _personalizedTokens, _data.service), logger(),
                  u"Reading the service's keys"_s);
}

GuardedTask<void> TokenChoiceScreen::_loadTokensForService(int generation, QList<Token> tokens,
                                                           Service service)
{
    QList<Token> known;
    try {
        known = co_await KyvDatabase::instance().getTokensForService(tokens, service);
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the service's keys: "_s + QString::fromUtf8(e.what()));
    }
    if (generation != _serviceGeneration)
        co_return;
    _tokensForService = known;
    _tokensForServiceLoaded = true;
    _rebuild();
}

GuardedTask<void> TokenChoiceScreen::reloadTokens()
{
    if (_reloading)
        co_return;
    _reloading = true;
    ScreenRequestUi ui(this);
    const std::optional<TokenIdentifier> allowedToken = _data.allowedToken;
    const QList<TokenType> allowedTokenTypes = _data.allowedTokenTypes;
    const Service service = _data.service;
    const UseCase useCase = _data.useCase;
    const ClientCustomization customization = _data.clientCustomization;
    std::optional<TransactionTokens> found;
    try {
        found = co_await TokenSelection::getTokensForTransaction(allowedToken, allowedTokenTypes, service,
                                                                 useCase, customization, ui);
    } catch (const std::exception &) {
        _reloading = false;
        throw;
    }
    _reloading = false;
    _personalizedTokens = found->personalizedTokens;
    _notPersonalizedTokens = found->notPersonalizedTokens;
    _reloaded = true;
    if (!_isRegistration())
        _startTokensForService();
    _rebuild();
}

QList<CollapsibleSection *> TokenChoiceScreen::sections() const
{
    // Sections are created as children of `_list`, so a direct search finds them without
    // descending into their contents.
    return _list->findChildren<CollapsibleSection *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<TokenRow *> TokenChoiceScreen::rows() const
{
    // Rows sit deeper, inside the sections, so this search is recursive.
    return _list->findChildren<TokenRow *>();
}

void TokenChoiceScreen::_rebuild()
{
    // Widgets are deleted at once and not with deleteLater, so sections() and rows() cannot return
    // old ones after a rebuild. For the stretch item widget() is null, and deleting null does
    // nothing.
    while (QLayoutItem *item = _listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (_isRegistration())
        _buildRegisterTokenChoice();
    else if (_tokensForServiceLoaded)
        _buildAuthTokenChoice();
    // The stretch takes up the spare height and keeps the sections at the top.
    _listLayout->addStretch(1);
    emit rebuilt();
}

void TokenChoiceScreen::_buildRegisterTokenChoice()
{
    const bool firstExpanded =
        !_personalizedTokens.isEmpty() && !containsKey(_notPersonalizedTokens, _selectedToken);
    _listLayout->addWidget(
        _section(&AppLocalizations::use_available_access_key, _personalizedTokens, true, firstExpanded));
    if (!_notPersonalizedTokens.isEmpty())
        _listLayout->addWidget(_section(&AppLocalizations::create_new_access_key, _notPersonalizedTokens,
                                        false, !firstExpanded));
}

void TokenChoiceScreen::_buildAuthTokenChoice()
{
    QList<Token> others;
    for (const Token &token : std::as_const(_personalizedTokens)) {
        const bool known = std::any_of(_tokensForService.begin(), _tokensForService.end(),
                                       [&](const Token &t) { return t.tokenId == token.tokenId; });
        if (!known)
            others << token;
    }
    const bool firstExpanded = !_tokensForService.isEmpty();
    _listLayout->addWidget(
        _section(&AppLocalizations::assigned_to_this_service, _tokensForService, true, firstExpanded));
    _listLayout->addWidget(
        _section(&AppLocalizations::other_access_keys_by_type, others, true, !firstExpanded));
}

CollapsibleSection *TokenChoiceScreen::_section(const LocalizedText &title, const QList<Token> &tokens,
                                                bool isPersonalized, bool expanded)
{
    const bool dark = _data.clientCustomization.useDarkColors();
    auto *section = new CollapsibleSection(title, expanded, dark, _list);
    if (tokens.isEmpty()) {
        auto *none = new QLabel;
        LanguageBinding::setText(none, &AppLocalizations::no_suitable);
        none->setObjectName(u"noSuitable"_s);
        Styles::tiny(dark).applyTo(none);
        section->addContent(none);
        return section;
    }
    for (const Token &token : tokens) {
        auto *row = new TokenRow(token, isPersonalized, sameKey(token, _selectedToken), dark,
                                 _data.clientCustomization);
        connect(row, &TokenRow::tapped, this, [this, token] { _choose(token); });
        section->addContent(row);
    }
    return section;
}

void TokenChoiceScreen::_choose(const Token &token)
{
    // resultOf is the counterpart that unpacks this value on the caller's side.
    close(QVariant::fromValue(TokenChoiceResult{.token = token, .fromReload = _reloaded}));
}
