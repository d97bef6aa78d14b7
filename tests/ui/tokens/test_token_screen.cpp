// The screen of one access key: which actions each kind of key offers, renaming (the already-exists
// message, blanks, trimming, letter case, a key not yet stored), deleting when the engine refuses, and
// hiding a health card.

#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_database_exception.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/engine_lock.h"
#include "support/key_screen_fixture.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_operation_screen.h"
#include "ui/screens/token/token_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/change_token_identifier_dialog.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/delete_token_confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/token_box.h"
#include "ui/widgets/token_information_widget.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
// Used by the delete and hide tests, which register one account with one of these services before
// the screen opens.
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);

// Keeps the order of the buttons on the screen, so comparing the list checks the order as well as
// the choice. Object names do not change with the language, unlike the captions.
QStringList buttonNames(const TokenScreen &screen)
{
    QStringList names;
    for (const KyvButton *button : screen.buttons())
        names << button->objectName();
    return names;
}

// Pairs each service of the key with its oldest user, read from the database at the moment of the
// call. Rows written later do not reach the map.
ServiceUserMap serviceUserMapOf(const Token &token)
{
    ServiceUserMap map;
    for (const Service &service : awaitTask(KyvDatabase::instance().getServicesForToken(token)))
        map.append(
            {service, awaitTask(KyvDatabase::instance().getOldestUserForTokenAndService(token, service))});
    return map;
}

// Turns the exception for a key that is not in the database into an empty optional, so a test can
// compare has_value() or poll with QTRY_COMPARE without the exception ending it.
std::optional<Token> storedToken(const QString &tokenId)
{
    try {
        return awaitTask(KyvDatabase::instance().getTokenByTokenId(tokenId));
    } catch (const KyvDatabaseException &) {
        // Any KyvDatabaseException ends here, so an empty result can also mean that the read
        // failed for another reason.
        return std::nullopt;
    }
}
} // namespace

class TestTokenScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // What the screen under test closed with; a member, since closing the window at the end of a test
    // writes it.
    ScreenOutcome _outcome;

    // The navigator belongs to the current window, so the pointer must not be kept from one test
    // to the next.
    Navigator *navigator() const { return _window->navigator(); }

    // The services and users are read here, once, so a test must write its rows before it calls
    // this. The key itself need not be stored: buttons() and renameToBlanks() pass one that exists
    // only in memory.
    TokenScreen *open(const Token &token)
    {
        auto *screen = new TokenScreen(token, serviceUserMapOf(token));
        pushScreen(navigator(), screen, _outcome);
        return screen;
    }

    // A software key in the engine and in the database, used at the bank by erika.m.
    static Token storeSoftKey()
    {
        SimEngine::addKey(70000002, u"soft-key-0001"_s);
        const Token token(u"soft-key-0001"_s, TokenType::TT_70000002, u"Work laptop"_s);
        awaitTask(
            KyvDatabase::instance().updateAfterRegister(User(std::nullopt, u"erika.m"_s), nordbank, token));
        return token;
    }

    // Presses Delete on the key's screen; the question that follows, or null.
    DeleteTokenConfirmationDialog *askToDelete(TokenScreen *screen)
    {
        QTest::mouseClick(screen->buttons().last(), Qt::LeftButton);
        return waitForTopRoute<DeleteTokenConfirmationDialog>(navigator());
    }

private slots:
    void initTestCase() { KeyScreenFixture::initTestCase(); }
    void init() { QVERIFY(KeyScreenFixture::init(_window)); }
    void cleanup() { KeyScreenFixture::cleanup(_window); }
    void cleanupTestCase() { KeyScreenFixture::cleanupTestCase(); }

    // The order within a row matters beyond this test: the others press buttons().first() to
    // rename and buttons().last() to delete or hide. A new button at either end would make them
    // press the wrong one.
    void buttons_data()
    {
        QTest::addColumn<TokenType>("type");
        QTest::addColumn<QStringList>("expected");
        const QString rename = u"changeTokenIdentifierButton"_s;
        const QString change = u"changePinButton"_s;
        const QString reset = u"resetPinButton"_s;
        const QString remove = u"deleteTokenButton"_s;
        QTest::newRow("Soft-Token") << TokenType::TT_10000002 << QStringList{rename, change, remove};
        QTest::newRow("Soft-Token Plus") << TokenType::TT_70000002 << QStringList{rename, change, remove};
        QTest::newRow("USB key 20000001") << TokenType::TT_20000001 << QStringList{rename, change, reset};
        QTest::newRow("USB key 20000004") << TokenType::TT_20000004 << QStringList{rename, change, reset};
        QTest::newRow("USB key CNG") << TokenType::TT_20000003 << QStringList{rename};
        QTest::newRow("device-bound") << TokenType::TT_30000004 << QStringList{rename, remove};
        QTest::newRow("automatic") << TokenType::TT_80000002 << QStringList{rename, remove};
        QTest::newRow("health card") << TokenType::TT_40000001 << QStringList{rename, u"hideTokenButton"_s};
    }

    // Each kind of key offers its own actions, each reachable by Tab and named for screen readers. The
    // PIN operations open the operation screen for their operation.
    void buttons()
    {
        // The key is handed over without being stored, so its type alone tells the rows apart.
        QFETCH(TokenType, type);
        QFETCH(QStringList, expected);
        TokenScreen *screen = open(Token(u"key-0123456789"_s, type, u"Key"_s));
        QCOMPARE(buttonNames(*screen), expected);
        for (KyvButton *button : screen->buttons()) {
            // The policy is a set of flags, so the test asks for the Tab bit and also accepts
            // policies that take focus by click.
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QVERIFY(!button->accessibleName().isEmpty());
        }
        // The identifier is shortened to its first and last five characters: "key-0123456789"
        // becomes "key-0...56789". With fewer than three lines, value(2) gives an empty string and
        // the comparison fails instead of an assertion.
        QCOMPARE(screen->informationWidget()->lines().value(2), u"ID: key-0...56789"_s);
        // Rows without a PIN button, such as the health card, skip every pass of this loop.
        for (KyvButton *button : screen->buttons()) {
            const bool change = button->objectName() == u"changePinButton";
            if (!change && button->objectName() != u"resetPinButton")
                continue;
            button->click();
            // Read without waiting, so the operation screen has to be on top by the time click()
            // returns.
            auto *operation = qobject_cast<TokenOperationScreen *>(navigator()->topRoute());
            QVERIFY(operation);
            QCOMPARE(operation->operation(), change ? TokenOperation::CHANGE_PIN : TokenOperation::RESET_PIN);
            // The next pass presses another button of the same screen, which therefore has to be
            // on top again.
            navigator()->pop();
            QCOMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
        }
    }

    void rename_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("expected"); // empty: refused as already existing
        // The key's own present name counts as taken too, so confirming it unchanged is refused
        // like the name of another key.
        QTest::newRow("unchanged name") << true << u"Work laptop"_s << QString();
        QTest::newRow("another key's name") << true << u"Office"_s << QString();
        QTest::newRow("blanks around are removed") << true << u"  Travel key  "_s << u"Travel key"_s;
        // "Office" belongs to the other key, yet "office" is accepted: names are compared with
        // regard to letter case.
        QTest::newRow("letter case counts") << true << u"office"_s << u"office"_s;
        QTest::newRow("key not yet stored") << false << u"Found key"_s << u"Found key"_s;
    }

    void rename()
    {
        QFETCH(bool, stored);
        QFETCH(QString, entered);
        QFETCH(QString, expected);
        const qint64 created = QDateTime(QDate(2023, 5, 4), QTime(10, 0)).toMSecsSinceEpoch();
        // The second key, whose name "Office" the rows try to take or differ from only by case.
        awaitTask(
            KyvDatabase::instance().updateToken(Token(u"other"_s, TokenType::TT_10000002, u"Office"_s)));
        // A key that is not stored starts with the unknown name and no creation date.
        const QString name = stored ? u"Work laptop"_s : u"Unknown access key"_s;
        const Token token(u"soft-0001"_s, TokenType::TT_70000002, name,
                          stored ? std::optional(created) : std::nullopt);
        if (stored)
            awaitTask(KyvDatabase::instance().updateToken(token));

        TokenScreen *screen = open(token);
        // Connected before the click, so that no signal is missed and a refused name can be shown
        // to send none.
        QSignalSpy renamed(screen, &TokenScreen::renamed);
        QTest::mouseClick(screen->buttons().first(), Qt::LeftButton);
        auto *dialog = waitForTopRoute<ChangeTokenIdentifierDialog>(navigator());
        QVERIFY(dialog);
        // The dialog receives focus from the event loop, possibly after it is shown, so this waits
        // before looking at the selection.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->nameField()));
        // The whole name must be selected; otherwise the typed text would be added to it, and
        // "Office" would no longer clash with the other key.
        QCOMPARE(dialog->nameField()->selectedText(), name);
        QTest::keyClicks(dialog->nameField(), entered); // replaces the selected name
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

        if (expected.isEmpty()) {
            auto *message = waitForTopRoute<KyvDialog>(navigator());
            QVERIFY(message);
            QCOMPARE(message->titleLabel()->text(), u"Access key identifier already exists"_s);
            QCOMPARE(message->messageLabel()->text(), u"Please choose another name for the access key"_s);
            QTest::mouseClick(message->okButton(), Qt::LeftButton);
            // After the message the rename dialog is open again with the key's present name, not
            // the refused entry: having typed "Office", the user sees "Work laptop".
            auto *again = waitForTopRoute<ChangeTokenIdentifierDialog>(navigator());
            QVERIFY(again);
            QCOMPARE(again->nameField()->text(), name);
            QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
            QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
            QCOMPARE(renamed.count(), 0);
            QCOMPARE(screen->informationWidget()->lines().first(), name);
            QCOMPARE(storedToken(token.tokenId).has_value(), stored);
            return;
        }
        QTRY_COMPARE(renamed.count(), 1);
        QCOMPARE(screen->token().tokenName, expected);
        QCOMPARE(screen->informationWidget()->lines().first(), expected);
        // While no row is found, value_or() supplies the old name, which differs from the expected
        // one, so polling goes on. For the key not yet stored, "Found key" can only come from a
        // new row, which is why the next line may dereference the result.
        QTRY_COMPARE(storedToken(token.tokenId).value_or(token).tokenName, expected);
        const Token row = *storedToken(token.tokenId);
        QVERIFY(row.lastAccess.has_value());
        QCOMPARE(row.creationDate, token.creationDate); // none for a key stored only now
    }

    // A name of blanks only cannot be confirmed.
    void renameToBlanks()
    {
        // The field starts with "Key", so the button is active at first. Three blanks replace the
        // name and fade it; a following "x" gives "   x", which leaves something after trimming
        // and makes it active again.
        TokenScreen *screen = open(Token(u"soft-0001"_s, TokenType::TT_10000002, u"Key"_s));
        QTest::mouseClick(screen->buttons().first(), Qt::LeftButton);
        auto *dialog = waitForTopRoute<ChangeTokenIdentifierDialog>(navigator());
        QVERIFY(dialog);
        QVERIFY(!dialog->confirmButton()->isFaded());
        QTest::keyClicks(dialog->nameField(), u"   "_s);
        QVERIFY(dialog->confirmButton()->isFaded());
        // Both ways to confirm are tried, the mouse and Return, since fading the button alone
        // would not prove that Return is blocked.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        QVERIFY(!dialog->isClosed());
        QTest::keyClicks(dialog->nameField(), u"x"_s);
        QVERIFY(!dialog->confirmButton()->isFaded());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
        QCOMPARE(screen->token().tokenName, u"Key"_s);
    }

    // Each used-at line of the delete question is 0.8 of the dialog wide, a long one wraps within it.
    void deleteQuestionLines()
    {
        const Service longName(u"civitas"_s, u"Civitas Bürgerportal der Stadt Musterstadt an der Musterach, "
                                             u"Fachbereich Bürgerdienste und Ordnung"_s);
        const ServiceUserMap map{{nordbank, User(std::nullopt, u"erika.m"_s)}, {longName, std::nullopt}};
        std::optional<bool> answer;
        [](Navigator *nav, ServiceUserMap asked, std::optional<bool> &out) -> QCoro::Task<void> {
            out = co_await DeleteTokenConfirmationDialog::ask(nav, asked, false);
        }(navigator(), map, answer);
        auto *dialog = waitForTopRoute<DeleteTokenConfirmationDialog>(navigator());
        QVERIFY(dialog);
        QCOMPARE(dialog->usedAtLines(),
                 (QStringList{u"Nordbank Online (erika.m)"_s, TokenBox::usedAtLine(longName, std::nullopt)}));
        const int lineWidth = qRound(dialog->width() * 0.8);
        QTRY_COMPARE(dialog->usedAtLabels().first()->width(), lineWidth);
        for (const QLabel *line : dialog->usedAtLabels()) {
            QCOMPARE(line->width(), lineWidth);
            QVERIFY(line->geometry().left() >= 0);
        }
        const QLabel *wrapped = dialog->usedAtLabels().last();
        QVERIFY(wrapped->height() >= 2 * wrapped->fontMetrics().lineSpacing());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(answer, std::optional<bool>(false));
    }

    // Both answers make the same engine call fail. A code in the answer is passed on as it is,
    // 640005 here; an answer without one is reported as 699999.
    void deleteRefusedByTheEngine_data()
    {
        QTest::addColumn<QString>("failure"); // the injected answer
        QTest::addColumn<int>("code");
        QTest::newRow("engine error") << u"{\"at\":\"callOperation\",\"code\":640005}"_s << 640005;
        QTest::newRow("no error object") << u"{\"at\":\"callOperation\"}"_s << 699999;
    }

    // The activity records the failure's code, the key stays stored and the screen closes once the user
    // has read the message.
    void deleteRefusedByTheEngine()
    {
        QFETCH(QString, failure);
        QFETCH(int, code);
        SimEngine::useScenario(Json{{"errors", Json::array({Json::parse(failure.toStdString())})}});
        const Token token = storeSoftKey();

        auto *confirm = askToDelete(open(token));
        QVERIFY(confirm);
        QCOMPARE(confirm->usedAtLines(), QStringList{u"Nordbank Online (erika.m)"_s});
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);

        auto *message = waitForTopRoute<KyvDialog>(navigator());
        QVERIFY(message);
        QCOMPARE(message->titleLabel()->text(), KYVErrors::of().getTitle(code));
        QVERIFY(!_outcome.has_value());
        const QList<Activity> activities = awaitTask(KyvDatabase::instance().getActivities());
        QCOMPARE(activities.size(), 1);
        QCOMPARE(activities[0].useCase, std::optional<QString>(u"deleteToken"_s));
        QCOMPARE(activities[0].exitCode, code);
        QCOMPARE(activities[0].tokenInfo, std::optional<QString>(u"Soft-Token Plus (soft-...-0001)"_s));
        QVERIFY(!activities[0].serviceId);
        QVERIFY(storedToken(token.tokenId).has_value());
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        // The engine was asked with the whole object, keys in its order.
        const QList<Json> journal = SimEngine::journal();
        const auto deletion = std::find_if(journal.begin(), journal.end(), [](const Json &entry) {
            return entry.value("call", std::string()) == "callOperation";
        });
        QVERIFY(deletion != journal.end());
        QCOMPARE(
            (*deletion)["args"].dump(),
            Json({{"operation", "TO_DELETETOKEN"}, {"tokenType", 70000002}, {"tokenId", "soft-key-0001"}})
                .dump());

        QTest::mouseClick(message->okButton(), Qt::LeftButton);
        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(storedToken(token.tokenId).has_value());
    }

    // The engine cannot be opened for the deletion: its message, the engine closed, and the screen closed
    // once the user has read it; the key stays in the engine and in the database, and nothing is recorded.
    void deleteWhenTheEngineCannotBeOpened()
    {
        SimEngine::useScenario(
            Json{{"errors", Json::array({{{"at", "getUnprovisionedApi"}, {"code", 610001}},
                                         {{"at", "getProvisionedApi"}, {"code", 610001}}})}});
        const Token token = storeSoftKey();
        auto *confirm = askToDelete(open(token));
        QVERIFY(confirm);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);

        auto *message = waitForTopRoute<KyvDialog>(navigator());
        QVERIFY(message);
        QCOMPARE(message->titleLabel()->text(), KYVErrors::of().getTitle(610001));
        QVERIFY(message->messageLabel()->text().endsWith(u" 610001"_s));
        QVERIFY(!_outcome.has_value());
        QCOMPARE(SimEngine::journalCalls().mid(1), QStringList{u"closeApi"_s});
        QTest::mouseClick(message->okButton(), Qt::LeftButton);
        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(!_outcome->has_value());
        QCOMPARE(SimEngine::journalCalls().size(), 2);
        QVERIFY(storedToken(token.tokenId).has_value());
        QVERIFY(awaitTask(KyvDatabase::instance().getActivities()).isEmpty());
    }

    // The engine deletes the key, and then the database fails: the failure is shown (as an unknown error),
    // recorded as well as the database lets it, the engine is closed and the screen leaves the key the
    // engine no longer has.
    void deleteFailsInTheDatabaseAfterTheEngine()
    {
        TokenScreen *screen = open(storeSoftKey());
        auto *confirm = askToDelete(screen);
        QVERIFY(confirm);
        {
            // The deletion waits for the engine while the database loses its keys' table.
            const EngineLock engineLock;
            QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
            QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(screen));
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(KyvDatabaseFixture::databasePath().toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "DROP TABLE tokens", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        auto *message = waitForTopRoute<KyvDialog>(navigator());
        QVERIFY(message);
        QCOMPARE(message->titleLabel()->text(), KYVErrors::of().getTitle(799999));
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        QCOMPARE(SimEngine::journalCalls().count(u"closeApi"_s), 1);
        QTest::mouseClick(message->okButton(), Qt::LeftButton);
        QTRY_VERIFY(_outcome.has_value());
        const QList<Activity> activities = awaitTask(KyvDatabase::instance().getActivities());
        QCOMPARE(activities.size(), 1);
        QCOMPARE(activities[0].exitCode, 799999);
    }

    // The screen is left while the engine opens for the deletion: the deletion ends there, without
    // touching the screen, and the engine is closed; the key stays.
    void leftWhileTheEngineDeletes()
    {
        const Token token = storeSoftKey();
        QPointer<TokenScreen> screen = open(token);
        auto *confirm = askToDelete(screen);
        QVERIFY(confirm);
        {
            const EngineLock engineLock;
            QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
            QTRY_COMPARE(navigator()->topRoute(), static_cast<Route *>(screen.data()));
            navigator()->popUntilRoot();
            QTRY_VERIFY(!screen);
        }
        QTRY_COMPARE(SimEngine::journalCalls().count(u"closeApi"_s), 1);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
        QVERIFY(!SimEngine::journalCalls().contains(u"callOperation"_s));
        QVERIFY(storedToken(token.tokenId).has_value());
    }

    // Hiding forgets the card, its accounts and a service left without accounts; the engine is not asked.
    void hideHealthCard()
    {
        // The card is put into the database only, not into the engine, since hiding works on the
        // stored rows alone.
        const Token card(u"card-0001"_s, TokenType::TT_40000001, u"My eGK"_s);
        awaitTask(KyvDatabase::instance().updateAfterRegister(User(std::nullopt, u"max"_s), civitas, card));
        TokenScreen *screen = open(card);
        QTest::mouseClick(screen->buttons().last(), Qt::LeftButton);
        auto *question = waitForTopRoute<ConfirmationDialog>(navigator());
        QVERIFY(question);
        QCOMPARE(question->accessibleName(), u"Hide access key?"_s);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);

        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(!storedToken(card.tokenId).has_value());
        QVERIFY(awaitTask(KyvDatabase::instance().getUsersForService(civitas)).isEmpty());
        // This lookup throws for a service that is not stored, so the exception shows that the
        // service went with its last account.
        QVERIFY_THROWS_EXCEPTION(KyvDatabaseException,
                                 awaitTask(KyvDatabase::instance().getServiceByServiceId(civitas.serviceId)));
        QVERIFY(SimEngine::journalCalls().isEmpty());
    }
};

KYV_TEST_MAIN(TestTokenScreen)
#include "test_token_screen.moc"
