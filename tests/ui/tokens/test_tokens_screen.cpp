// The list of access keys: what it lists (never the user name and password method, unknown keys under
// their unknown name, health cards from the database), the search, an engine that cannot be opened, and
// opening a key, deleting it and coming back to the list read again.

#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/engine_lock.h"
#include "support/key_screen_fixture.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_screen.h"
#include "ui/screens/token/tokens_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/dialogs/delete_token_confirmation_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/token_list_model.h"
#include "ui/widgets/token_list_view.h"
#include "utils/app_localizations.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);

qint64 localTime(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 30)).toMSecsSinceEpoch();
}

QStringList shownNames(const TokensScreen &screen)
{
    QStringList names;
    for (const Token &token : screen.shownTokens())
        names << token.tokenName;
    return names;
}

// What a screen reader reads for each key of the list.
QStringList spokenKeys(TokenListView *list)
{
    QStringList spoken;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; view && i < view->childCount(); ++i) {
        if (view->child(i)->role() == QAccessible::ListItem)
            spoken << view->child(i)->text(QAccessible::Name);
    }
    return spoken;
}
} // namespace

class TestTokensScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // What the screen under test closed with; a member, since closing the window at the end of a test
    // writes it.
    ScreenOutcome _outcome;

    // Shows the screen and waits until its list is read. (Reading starts with the screen and may end before
    // the screen is shown, when every step is answered at once.)
    TokensScreen *openScreen()
    {
        auto *screen = new TokensScreen(nullptr);
        pushScreen(_window->navigator(), screen, _outcome);
        if (!QTest::qWaitFor([&] { return !screen->isLoading(); }, 30'000))
            return nullptr;
        return screen;
    }

    // In the engine: the user name and password method (always there), two stored software keys, one the
    // database does not know, and the inserted health card, stored under another name.
    void provisionKeys()
    {
        SimEngine::addKey(70000002, u"soft-work-0001"_s);
        SimEngine::addKey(10000002, u"soft-home-0002"_s);
        SimEngine::addKey(70000002, u"soft-unknown-03"_s);
        SimEngine::tool({u"insert-card"_s, u"--id"_s, u"card-0004"_s});
        KyvDatabase &db = KyvDatabase::instance();
        const Token work(u"soft-work-0001"_s, TokenType::TT_70000002, u"Work laptop"_s,
                         localTime(2023, 5, 4));
        const Token home(u"soft-home-0002"_s, TokenType::TT_10000002, u"Home PC"_s, localTime(2021, 2, 3));
        const Token card(u"card-0004"_s, TokenType::TT_40000001, u"My eGK"_s);
        for (const Token &token : {work, home, card})
            awaitTask(db.updateToken(token));
        awaitTask(db.updateAfterRegister(User(std::nullopt, u"erika.m"_s), nordbank, work));
        awaitTask(db.updateAfterRegister(User(std::nullopt, u"max"_s), civitas, home));
    }

private slots:
    void initTestCase() { KeyScreenFixture::initTestCase(); }
    void init() { QVERIFY(KeyScreenFixture::init(_window)); }
    void cleanup() { KeyScreenFixture::cleanup(_window); }
    void cleanupTestCase() { KeyScreenFixture::cleanupTestCase(); }

    // An engine that cannot be opened lists nothing: the search field and the no-results text.
    void engineCannotBeOpened()
    {
        provisionKeys();
        SimEngine::useScenario(
            Json{{"errors", Json::array({Json{{"at", "getUnprovisionedApi"}, {"code", 650002}},
                                         Json{{"at", "getProvisionedApi"}, {"code", 650002}}})}});
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        QVERIFY(screen->shownTokens().isEmpty());
        QVERIFY(screen->searchField()->isVisible());
        QVERIFY(screen->noResultsLabel()->isVisible());
        QCOMPARE(screen->noResultsLabel()->text(), u"No matching access key found for search text"_s);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
    }

    void malformedEntryLeftOut_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a text instead of an object") << uR"("soft-odd-0009")"_s;
        QTest::newRow("null") << u"null"_s;
        QTest::newRow("a list") << uR"([70000002, "soft-odd-0009"])"_s;
        QTest::newRow("no identifier") << uR"({"tokenType": 70000002})"_s;
        QTest::newRow("identifier a number") << uR"({"tokenType": 70000002, "tokenId": 9})"_s;
        QTest::newRow("identifier an object") << uR"({"tokenType": 70000002, "tokenId": {"id": "x"}})"_s;
        QTest::newRow("no type") << uR"({"tokenId": "soft-odd-0009"})"_s;
        QTest::newRow("type a text") << uR"({"tokenType": "70000002", "tokenId": "soft-odd-0009"})"_s;
        QTest::newRow("type a fraction") << uR"({"tokenType": 70000002.5, "tokenId": "soft-odd-0009"})"_s;
        QTest::newRow("reader name an object")
            << uR"({"tokenType": 20000001, "tokenId": "usb-odd-0009", "readerName": {}})"_s;
        QTest::newRow("state a text")
            << uR"({"tokenType": 70000002, "tokenId": "soft-odd-0009", "tokenState": "0"})"_s;
    }

    // One entry of the engine's list that cannot be read costs only its own key: the others are listed, the
    // entry is logged at warning level, and the engine is closed.
    void malformedEntryLeftOut()
    {
        QFETCH(QString, entry);
        provisionKeys();
        const Json list =
            Json::parse(uR"([{"tokenType": 70000002, "tokenId": "soft-work-0001"}, )"_s.toStdString() +
                        entry.toStdString() + R"(, {"tokenType": 10000002, "tokenId": "soft-home-0002"}])");
        SimEngine::useScenario(
            Json{{"errors", Json::array({Json{{"at", "getTokenList"},
                                              {"tokenState", 0},
                                              {"answer", {{"success", true}, {"tokenList", list}}}}})}});
        const LogCapture log;
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(shownNames(*screen), (QStringList{u"Work laptop"_s, u"Home PC"_s}));
        QVERIFY(!screen->noResultsLabel()->isVisible());
        QStringList ignored = log.records(u"WARNING"_s);
        ignored.removeIf([](const QString &record) { return !record.contains(u"Ignore"_s); });
        QCOMPARE(ignored.size(), 1);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
    }

    // The list in the engine's order, without the user name and password method; a key the database does
    // not know under the unknown name and without services; the health card as stored.
    void listing()
    {
        provisionKeys();
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(shownNames(*screen),
                 (QStringList{u"Work laptop"_s, u"Home PC"_s, u"Unknown access key"_s, u"My eGK"_s}));
        QVERIFY(!screen->noResultsLabel()->isVisible());
        const TokenMap &map = screen->tokenMap();
        QCOMPARE(map[0].second.size(), 1);
        QCOMPARE(map[0].second[0].first.serviceName, u"Nordbank Online"_s);
        QCOMPARE(map[0].second[0].second->accountId, std::optional<QString>(u"erika.m"_s));
        QCOMPARE(map[2].first.tokenId, u"soft-unknown-03"_s);
        QVERIFY(map[2].second.isEmpty());
        TokenListView *list = screen->tokenList();
        QCOMPARE(list->model()->index(2, 0).data(TokenListModel::LinesRole).toStringList(),
                 (QStringList{u"Unknown access key"_s, u"Type: Soft-Token Plus"_s,
                              u"Created on Unknown creation date"_s}));
        // One stop of the Tab chain, read as a list of the keys by their lines.
        QVERIFY(list->focusPolicy() & Qt::TabFocus);
        QCOMPARE(list->accessibleName(), u"Access keys"_s);
        const QStringList spoken = spokenKeys(list);
        QCOMPARE(spoken.size(), 4);
        QCOMPARE(spoken[2], u"Unknown access key, Type: Soft-Token Plus, Created on Unknown creation date"_s);
        QCOMPARE(screen->searchField()->accessibleName(), u"Search access key"_s);

        // The refresh button reads the list again, with the waiting animation in place of the list.
        QVERIFY(screen->refreshButton());
        QCOMPARE(screen->refreshButton()->accessibleName(), u"Refresh"_s);
        SimEngine::addKey(10000002, u"soft-new-0005"_s);
        QSignalSpy reloaded(screen, &TokensScreen::tokensLoaded);
        {
            // The engine answers once the lock it takes around every call is free again.
            const EngineLock engineLock;
            QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
            QVERIFY(screen->isLoading());
            QVERIFY(screen->loadingAnimation()->isVisible());
            QVERIFY(!screen->searchField()->isVisible());
        }
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 30'000);
        QVERIFY(!screen->loadingAnimation()->isVisible());
        QCOMPARE(shownNames(*screen), (QStringList{u"Work laptop"_s, u"Home PC"_s, u"Unknown access key"_s,
                                                   u"Unknown access key"_s, u"My eGK"_s}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty text shows all")
            << QString() << QStringList{u"Work laptop"_s, u"Home PC"_s, u"Unknown access key"_s, u"My eGK"_s};
        QTest::newRow("year of creation") << u"2023"_s << QStringList{u"Work laptop"_s};
        QTest::newRow("part of an account name") << u"ERIKA"_s << QStringList{u"Work laptop"_s};
        QTest::newRow("service name") << u"civitas"_s << QStringList{u"Home PC"_s};
        QTest::newRow("type name") << u"soft-token plus"_s
                                   << QStringList{u"Work laptop"_s, u"Unknown access key"_s};
        QTest::newRow("part of the identifier") << u"unknown-0"_s << QStringList{u"Unknown access key"_s};
        QTest::newRow("health card type") << u"health"_s << QStringList{u"My eGK"_s};
        QTest::newRow("nothing matches") << u"nothing like this"_s << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        provisionKeys();
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        const int engineCalls = SimEngine::journalCalls().size();
        screen->searchField()->setFocus();
        QTest::keyClicks(screen->searchField(), text);
        QCOMPARE(shownNames(*screen), expected);
        QCOMPARE(screen->noResultsLabel()->isVisible(), expected.isEmpty());
        QCOMPARE(SimEngine::journalCalls().size(), engineCalls); // filtered without reading again
    }

    // A name too long for the width wraps: its box grows by the lines it needs, in a narrow window more.
    void longNameWraps()
    {
        SimEngine::addKey(70000002, u"soft-long-0001"_s);
        SimEngine::addKey(70000002, u"soft-short-002"_s);
        KyvDatabase &db = KyvDatabase::instance();
        awaitTask(
            db.updateToken(Token(u"soft-long-0001"_s, TokenType::TT_70000002,
                                 u"The key of the laptop in the office on the second floor, by the window"_s,
                                 localTime(2023, 5, 4))));
        awaitTask(db.updateToken(
            Token(u"soft-short-002"_s, TokenType::TT_70000002, u"Short"_s, localTime(2023, 5, 4))));
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        TokenListView *list = screen->tokenList();
        const auto rowHeight = [list](int row) {
            return list->visualRect(list->model()->index(row, 0)).height();
        };
        QTRY_VERIFY(rowHeight(0) > rowHeight(1));
        const int wide = rowHeight(0);
        _window->resize(300, 800);
        QTRY_VERIFY(rowHeight(0) > wide);
        QVERIFY(rowHeight(1) < rowHeight(0));
    }

    // A click on a key opens that key; so does Space on the key with the keyboard focus.
    void clickAndSpaceOpenTheKey()
    {
        provisionKeys();
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        TokenListView *list = screen->tokenList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        TokenScreen *tokenScreen = nullptr;
        QTRY_VERIFY((tokenScreen = qobject_cast<TokenScreen *>(_window->navigator()->topRoute())));
        QCOMPARE(tokenScreen->token().tokenName, u"Home PC"_s);
        _window->navigator()->pop();
        QTRY_COMPARE(_window->navigator()->topRoute(), static_cast<Route *>(screen));
        QTRY_VERIFY(!screen->isLoading());

        list->focusRow(3);
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY((tokenScreen = qobject_cast<TokenScreen *>(_window->navigator()->topRoute())));
        QCOMPARE(tokenScreen->token().tokenName, u"My eGK"_s);
    }

    // Tab reaches a key, Enter opens it; its screen deletes it, and the list read again lacks it.
    void openDeleteAndReload()
    {
        provisionKeys();
        TokensScreen *screen = openScreen();
        QVERIFY(screen);
        screen->searchField()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TokenListView *list = screen->tokenList();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
        QCOMPARE(list->currentIndex().row(), 0);
        // The arrow keys move from key to key.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 0);
        QSignalSpy reloaded(screen, &TokensScreen::tokensLoaded);
        QTest::keyClick(list, Qt::Key_Return);

        TokenScreen *tokenScreen = nullptr;
        QTRY_VERIFY((tokenScreen = qobject_cast<TokenScreen *>(_window->navigator()->topRoute())));
        QCOMPARE(tokenScreen->token().tokenName, u"Work laptop"_s);
        QTest::mouseClick(tokenScreen->buttons().last(), Qt::LeftButton);
        DeleteTokenConfirmationDialog *confirm = nullptr;
        QTRY_VERIFY(
            (confirm = qobject_cast<DeleteTokenConfirmationDialog *>(_window->navigator()->topRoute())));
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 30'000);
        QCOMPARE(_window->navigator()->topRoute(), static_cast<Route *>(screen));
        QCOMPARE(shownNames(*screen), (QStringList{u"Home PC"_s, u"Unknown access key"_s, u"My eGK"_s}));
        // The keyboard is back in the list, on its first key.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(SimEngine::journalText().contains("TO_DELETETOKEN"));
    }
};

KYV_TEST_MAIN(TestTokensScreen)
#include "test_tokens_screen.moc"
