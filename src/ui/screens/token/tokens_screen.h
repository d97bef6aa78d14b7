#pragma once

#include "base/guarded_task.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "model/token_map.h"
#include "ui/screens/top_level_screen.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class KyvIconButton;
class LoadingAnimationWidget;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TokenListModel;
class TokenListView;

// The list of the access keys the engine holds on this device, each with the services and accounts it is
// used at, with a search above it. The list is one view of the keys (TokenListView): a list of 500 keys
// shows and filters within a frame. Opening a key shows its token screen; when that closes, the list is
// read again. The list is read when the screen is made and again with the refresh button (desktops).
class TokensScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    explicit TokensScreen(MaterialDrawer *drawer, QWidget *parent = nullptr);

    bool isLoading() const { return _loading; }
    // Shown instead of the search and the list while the list is read.
    LoadingAnimationWidget *loadingAnimation() const { return _loadingAnimation; }
    const TokenMap &tokenMap() const { return _tokenMap; }
    QLineEdit *searchField() const { return _searchField; }
    // The text shown when no key matches; visible only then.
    QLabel *noResultsLabel() const { return _noResults; }
    // The list of the keys that match the search; its rows are the keys shown, top first.
    TokenListView *tokenList() const { return _listView; }
    // The keys shown, top first.
    QList<Token> shownTokens() const;
    // nullptr on phones.
    KyvIconButton *refreshButton() const { return _refreshButton; }

    // Reads the list again.
    void reloadTokens();

    // The keyboard starts in the search field.
    QWidget *initialFocusWidget() override;

signals:
    // The list was read and is shown.
    void tokensLoaded();

private:
    void _loadTokenMap();
    // Lists the keys as read, filtered with the search text.
    void _buildFilteredTokensColumn();
    // Shows the keys that match the search text.
    void _applySearch();
    void _showNoResults(bool show);
    GuardedTask<void> _load(int generation);
    GuardedTask<void> _goToTokenScreen(Token token, ServiceUserMap serviceUserMap);

    TokenMap _tokenMap;
    QString _searchText;
    bool _loading = false;
    // A key of the list had the keyboard focus when reading began: the list takes it back once read.
    bool _refocusList = false;
    int _generation = 0;
    QStackedWidget *_pages;
    LoadingAnimationWidget *_loadingAnimation;
    QLineEdit *_searchField;
    QLabel *_noResults;
    QWidget *_listArea;
    TokenListModel *_model;
    TokenListView *_listView;
    KyvIconButton *_refreshButton = nullptr;
};
