#include "ui/screens/token/tokens_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "logic/token_list_loader.h"
#include "logic/token_map_filter.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_screen.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/token_list_model.h"
#include "ui/widgets/token_list_view.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/ui_texts.h"
#include "utils/app_localizations.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokensScreen"_s);
    return l;
}
} // namespace

TokensScreen::TokensScreen(MaterialDrawer *drawer, QWidget *parent)
    : TopLevelScreen(drawer, &AppLocalizations::access_keys, darkModeOn(), parent)
{
    const bool dark = isDark();
    setObjectName(u"tokensScreen"_s);

    if (KyvClient::isDesktopClient()) {
        _refreshButton =
            new KyvIconButton(u"assets/icons/refresh.svg"_s, UiTexts::refresh,
                              frame()->titleBar()->foregroundColor(), [this] { reloadTokens(); });
        _refreshButton->setObjectName(u"tokensRefreshButton"_s);
        frame()->titleBar()->addAction(_refreshButton);
    }

    _pages = new QStackedWidget;
    _loadingAnimation = new LoadingAnimationWidget;
    _loadingAnimation->setObjectName(u"tokensLoadingAnimation"_s);
    _pages->addWidget(_loadingAnimation);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 20, 20, 0);
    contentLayout->setSpacing(15);

    _searchField = new QLineEdit;
    _searchField->setObjectName(u"tokensSearchField"_s);
    QAction *searchSymbol =
        _searchField->addAction(KyvAssets::icon(u"assets/icons/search.svg"_s, KyvColors::foreground(dark)),
                                QLineEdit::LeadingPosition);
    LanguageBinding::follow(_searchField, [this, searchSymbol] {
        const QString search = AppLocalizations::of().search_access_key();
        _searchField->setAccessibleName(search);
        _searchField->setPlaceholderText(search);
        // The symbol's button is named like the field for screen readers.
        searchSymbol->setText(search);
    });
    Styles::body(dark).applyTo(_searchField);
    Styles::defaultInputDecoration().applyTo(_searchField);
    InputEntryFrame *searchFrame = InputEntryFrame::outlining(_searchField, dark);
    searchFrame->setObjectName(u"tokensSearchFrame"_s);
    connect(_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        _searchText = text;
        _applySearch();
    });
    contentLayout->addWidget(searchFrame);

    _noResults = new QLabel;
    LanguageBinding::setText(_noResults, &AppLocalizations::no_matching_access_key_found);
    _noResults->setObjectName(u"tokensNoResults"_s);
    _noResults->setAlignment(Qt::AlignCenter);
    _noResults->setWordWrap(true);
    _noResults->setTextFormat(Qt::PlainText);
    Styles::body(dark).applyTo(_noResults);
    contentLayout->addWidget(_noResults, 1);

    _model = new TokenListModel(this);
    _listView = new TokenListView(_model, dark);
    LanguageBinding::setAccessibleName(_listView, &AppLocalizations::access_keys);
    connect(_listView, &TokenListView::tapped, this, [this](int row) {
        const auto &[token, serviceUserMap] = _model->entry(row);
        startDetached(_goToTokenScreen(token, serviceUserMap), logger(), u"Opening the access key"_s);
    });
    _listArea = new ScrollViewWithIndicators(_listView);
    contentLayout->addWidget(_listArea, 1);
    _pages->addWidget(content);

    frame()->setContent(_pages);
    _loadTokenMap();
}

QWidget *TokensScreen::initialFocusWidget()
{
    return _searchField;
}

void TokensScreen::reloadTokens()
{
    _loadTokenMap();
}

void TokensScreen::_loadTokenMap()
{
    _loading = true;
    _refocusList = _refocusList || _listView->hasFocus();
    _pages->setCurrentWidget(_loadingAnimation);
    const int generation = ++_generation;
    startDetached(_load(generation), logger(), u"Reading the access keys"_s);
}

GuardedTask<void> TokensScreen::_load(int generation)
{
    TokenMap map;
    try {
        map = co_await TokenListLoader::loadTokenMap();
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the access keys: "_s + QString::fromUtf8(e.what()));
    }
    // A later reload supersedes this one.
    if (generation != _generation)
        co_return;
    _tokenMap = map;
    _loading = false;
    _pages->setCurrentIndex(1);
    _buildFilteredTokensColumn();
    // The search field was hidden while the list loaded: the keyboard starts there now.
    if (generation == 1)
        _searchField->setFocus(Qt::OtherFocusReason);
    logger().debug(u"Access keys shown: "_s + QString::number(map.size()));
    emit tokensLoaded();
}

void TokensScreen::_buildFilteredTokensColumn()
{
    const bool listHadFocus = _refocusList || _listView->hasFocus();
    _refocusList = false;
    _model->setTokenMap(_tokenMap);
    _showNoResults(_model->rowCount() == 0);
    if (listHadFocus && _model->rowCount() > 0)
        _listView->focusRow(0);
}

void TokensScreen::_applySearch()
{
    _model->setSearchText(_searchText);
    _showNoResults(_model->rowCount() == 0);
}

QList<Token> TokensScreen::shownTokens() const
{
    QList<Token> shown;
    for (int row = 0; row < _model->rowCount(); ++row)
        shown << _model->entry(row).first;
    return shown;
}

void TokensScreen::_showNoResults(bool show)
{
    _noResults->setVisible(show);
    _listArea->setVisible(!show);
}

GuardedTask<void> TokensScreen::_goToTokenScreen(Token token, ServiceUserMap serviceUserMap)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    co_await navigator->push(new TokenScreen(std::move(token), std::move(serviceUserMap)));
    _loadTokenMap();
}
