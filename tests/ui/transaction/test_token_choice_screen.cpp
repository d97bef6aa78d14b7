// The key choice: its groups for registrations and authentications (which start expanded, which rows
// carry the selection mark, "No suitable" for an empty group), and how it closes.

#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/token_choice_screen.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/token_row.h"
#include "utils/app_localizations.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const Service service(u"svc"_s, u"Service"_s);

// Stored keys are PIN software keys named after their identifier; new keys have no identifier yet.
Token key(const QString &id)
{
    // A "new-" id produces a token with an empty identifier and name, so only its type tells it
    // apart: "new-soft" becomes TT_10000002, and any other "new-" id becomes TT_70000002.
    if (id.startsWith(u"new-"_s))
        return Token(QString(), id == u"new-soft"_s ? TokenType::TT_10000002 : TokenType::TT_70000002,
                     QString());
    return Token(id, TokenType::TT_70000002, id);
}

QList<Token> keys(const QString &ids)
{
    QList<Token> list;
    // SkipEmptyParts turns "" into an empty list. Without it the split would yield one empty id,
    // and key() would build a token that idOf() prints as "new-plus".
    for (const QString &id : ids.split(u',', Qt::SkipEmptyParts))
        list << key(id);
    return list;
}

// The reverse of key() for the ids used here. Tokens without an identifier are told apart by type
// alone, so another type of new key would also print as "new-plus" until it gets its own case.
QString idOf(const Token &token)
{
    if (!token.tokenId.isEmpty())
        return token.tokenId;
    return token.tokenType == TokenType::TT_10000002 ? u"new-soft"_s : u"new-plus"_s;
}

TransactionScreenData dataFor(UseCase useCase, const QString &personalized, const QString &notPersonalized)
{
    ClientCustomization::Fields fields;
    fields.baseColor = QColor(0xFF0277A6);
    fields.verticalBackground = QByteArray(1, '\0');
    fields.horizontalBackground = QByteArray(1, '\0');
    // The preselected token stays k1 whatever the case selects; the selection under test is the
    // screen's first constructor argument. The row that expects "k2*" therefore shows that the
    // mark follows that argument.
    TransactionScreenData data{.allowedToken = std::nullopt,
                               .allowedTokenTypes = {},
                               .dataFields = {},
                               .clientCustomization = ClientCustomization(std::move(fields)),
                               .useCase = useCase,
                               .service = service,
                               .transactionTokens = {.personalizedTokens = {},
                                                     .notPersonalizedTokens = {},
                                                     .preselectedToken = key(u"k1"_s)},
                               .tokenNameDataField = nullptr};
    data.transactionTokens.personalizedTokens = keys(personalized);
    data.transactionTokens.notPersonalizedTokens = keys(notPersonalized);
    return data;
}

// The groups as text: "title+|a*,b" per section, "+" when expanded, "*" on the selected row, "-" for
// "No suitable"; sections joined by " / ".
QString describe(const TokenChoiceScreen &screen)
{
    QStringList sections;
    // Rows are searched in the object tree, not among the visible widgets, so a collapsed section
    // still lists its keys. Their order in the text is the order of the child objects, and a
    // change in it fails the comparison.
    for (CollapsibleSection *section : screen.sections()) {
        QStringList rows;
        for (TokenRow *row : section->findChildren<TokenRow *>())
            rows << idOf(row->token()) + (row->isSelected() ? u"*"_s : QString());
        // The label is found by its object name. The dash comes after the rows, so a section that
        // wrongly had both would read "k1,-" and not match.
        if (section->findChild<QLabel *>(u"noSuitable"_s))
            rows << u"-"_s;
        sections << section->title() + (section->isExpanded() ? u"+"_s : QString()) + u"|"_s +
                        rows.join(u',');
    }
    return sections.join(u" / "_s);
}

} // namespace

// The groups are checked on a screen built on its own and never shown; closing needs a real window
// and navigator, because it clicks and waits for an outcome.
class TestTokenChoiceScreen : public QObject
{
    Q_OBJECT

private slots:
    // The expected titles are English literals, so the locale has to be set before a screen is
    // built. The simulated platform is global state, which cleanupTestCase() resets.
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
    }

    // Qt Test calls this before each test function and each data row, so an account stored for one
    // row cannot move a key into the assigned group of the next.
    void init() { KyvDatabaseFixture::openNewDatabase(); }

    void cleanupTestCase()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KyvDatabaseFixture::removeDatabaseFiles();
    }

    void groups_data()
    {
        QTest::addColumn<UseCase>("useCase");
        QTest::addColumn<QString>("personalized");
        QTest::addColumn<QString>("notPersonalized");
        QTest::addColumn<QString>("withAccount"); // keys with an account at the service
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");

        const QString use = u"Use available access key"_s;
        const QString create = u"Create new access key"_s;
        QTest::newRow("register, a new key selected")
            << UseCase::register_ << "k1,k2"
            << "new-plus,new-soft"
            << ""
            << "new-plus" << use + u"|k1,k2 / "_s + create + u"+|new-plus*,new-soft"_s;
        QTest::newRow("register, a stored key selected")
            << UseCase::register_ << "k1,k2"
            << "new-plus"
            << ""
            << "k2" << use + u"+|k1,k2* / "_s + create + u"|new-plus"_s;
        QTest::newRow("register, no stored key")
            << UseCase::registerWithSecrets << ""
            << "new-plus"
            << ""
            << "new-plus" << use + u"|- / "_s + create + u"+|new-plus*"_s;
        // With no new keys the create group is missing altogether, whereas a registration without
        // stored keys keeps its first group and shows "-" in it.
        QTest::newRow("add key, no new key") << UseCase::addToken << "k1"
                                             << ""
                                             << ""
                                             << "k1" << use + u"+|k1*"_s;

        const QString assigned = u"Assigned to this Service"_s;
        const QString others = u"Other access keys by type"_s;
        QTest::newRow("authenticate, one key known to the service")
            << UseCase::authenticate << "k1,k2,k3"
            << ""
            << "k2"
            << "k2" << assigned + u"+|k2* / "_s + others + u"|k1,k3"_s;
        // k1 is selected but has no account at the service, so the second group is the one that
        // starts expanded.
        QTest::newRow("authorize, none known to the service")
            << UseCase::authorize << "k1,k2"
            << ""
            << ""
            << "k1" << assigned + u"|- / "_s + others + u"+|k1*,k2"_s;
        QTest::newRow("authenticate, all known to the service")
            << UseCase::authenticate << "k1"
            << ""
            << "k1"
            << "k1" << assigned + u"+|k1* / "_s + others + u"|-"_s;
    }

    void groups()
    {
        QFETCH(UseCase, useCase);
        QFETCH(QString, personalized);
        QFETCH(QString, notPersonalized);
        QFETCH(QString, withAccount);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        // The accounts must be stored before the screen is constructed, since it looks up the
        // service's keys by itself.
        for (const Token &token : keys(withAccount))
            awaitTask(
                KyvDatabase::instance().updateAfterRegister(User(std::nullopt, u"acct"_s), service, token));

        TokenChoiceScreen screen(key(selected), dataFor(useCase, personalized, notPersonalized));
        // register_, registerWithSecrets and addToken all count as registrations and share one
        // title.
        const bool registration = useCase != UseCase::authenticate && useCase != UseCase::authorize;
        QCOMPARE(screen.frame()->titleBar()->title(),
                 registration ? u"Choice per Type"_s : u"User-/Keychoice"_s);
        QVERIFY(screen.refreshButton()); // desktop
        // The split into assigned and other keys arrives asynchronously; describing the screen
        // earlier could compare unfinished groups.
        if (!registration)
            QTRY_VERIFY(screen.tokensForServiceLoaded());
        QCOMPARE(describe(screen), expected);
    }

    // A tap on a row closes the screen with its key; the back action closes it with nothing.
    void closing()
    {
        MainWindow window;
        window.setRootWidget(new QWidget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const bool tap : {true, false}) {
            // Two levels of result: the outcome gets a value once the screen has closed, and
            // resultOf() then tells whether a key was chosen.
            ScreenOutcome closedWith;
            auto *screen =
                new TokenChoiceScreen(key(u"k1"_s), dataFor(UseCase::register_, u"k1,k2"_s, u""_s));
            pushScreen(window.navigator(), screen, closedWith);
            QTRY_COMPARE(screen->rows().size(), 2);
            if (tap) {
                // Clicked once the layout has put the row where it is drawn.
                TokenRow *row = screen->rows().at(1);
                // widgetAt() may return a child of the row, such as a label, or the row itself.
                // Both tests are needed because isAncestorOf() is false for the widget itself.
                QTRY_VERIFY(
                    row->isAncestorOf(QApplication::widgetAt(row->mapToGlobal(row->rect().center()))) ||
                    QApplication::widgetAt(row->mapToGlobal(row->rect().center())) == row);
                QTest::mouseClick(row, Qt::LeftButton);
            } else
                screen->onBack();
            QTRY_VERIFY(closedWith.has_value());
            const std::optional<TokenChoiceResult> result = TokenChoiceScreen::resultOf(*closedWith);
            QCOMPARE(result.has_value(), tap);
            if (tap) {
                // The screen opened with k1 selected, so k2 can only come from the tap on the
                // second row.
                QCOMPARE(result->token->tokenId, u"k2"_s);
                QVERIFY(!result->fromReload);
            }
        }
    }
};

KYV_TEST_MAIN(TestTokenChoiceScreen)
#include "test_token_choice_screen.moc"
