#include "token_scenes.h"

#include "model/database/kyv_database.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_operation_screen.h"
#include "ui/screens/token/token_screen.h"
#include "ui/screens/token/tokens_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/change_token_identifier_dialog.h"
#include "ui/widgets/dialogs/delete_token_confirmation_dialog.h"
#include "ui/widgets/token_list_view.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);
constexpr qint64 created = 1'765'000'000'000;

// Runs the simulator tool beside the gallery and blocks for at most ten seconds. The output is
// trimmed so that a printed value can be used without its line end; if the tool does not start,
// the result is empty.
QString tool(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + u"/tarvossa-sim"_s, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Two USB keys in the engine, both known to the database with their services and accounts, and a health
// card with a long name; made once.
const QList<Token> &keys()
{
    static const QList<Token> made = [] {
        const QString first =
            tool({u"insert-usb"_s, u"--type"_s, u"20000001"_s, u"--reader"_s, u"Desk Reader"_s});
        const QString second =
            tool({u"insert-usb"_s, u"--type"_s, u"20000004"_s, u"--reader"_s, u"Travel Reader"_s});
        tool({u"insert-card"_s, u"--id"_s, u"card-berg-0001"_s});
        tool({u"provision"_s, u"--service"_s, u"nordbank"_s});
        tool({u"provision"_s, u"--service"_s, u"civitas"_s});
        const QList<Token> tokens{Token(first, TokenType::TT_20000001, u"Office stick"_s, created, created),
                                  Token(second, TokenType::TT_20000004, u"Travel stick"_s, created, created)};
        KyvDatabase &database = KyvDatabase::instance();
        QCoro::waitFor(database.updateAfterRegister(User(std::nullopt, u"anna.berg"_s), nordbank, tokens[0]));
        QCoro::waitFor(
            database.updateAfterRegister(User(std::nullopt, u"a.berg@civitas"_s), civitas, tokens[0]));
        QCoro::waitFor(database.updateAfterRegister(User(std::nullopt, u"anna.berg"_s), nordbank, tokens[1]));
        // A long name, wrapped in the list.
        QCoro::waitFor(
            database.updateToken(Token(u"card-berg-0001"_s, TokenType::TT_40000001,
                                       u"Health card of the Berg-Schmidt family, kept at home"_s)));
        return tokens;
    }();
    return made;
}

// The same two accounts that the database holds for the first key, which is the one the single-key
// scenes show.
ServiceUserMap usedAt()
{
    return {{nordbank, User(std::nullopt, u"anna.berg"_s)},
            {civitas, User(std::nullopt, u"a.berg@civitas"_s)}};
}

// The access keys screen with its list read.
TokensScreen *showTokens(MainWindow &w)
{
    keys();
    auto *screen = new TokensScreen(nullptr);
    showScreen(w, screen);
    waitFor([screen] { return !screen->isLoading(); });
    return screen;
}

void operation(MainWindow &w, bool dark, TokenOperation which)
{
    auto *screen = new TokenOperationScreen(which, keys()[0], usedAt(), dark);
    showScreen(w, screen);
    waitFor([screen] { return screen->isPrepared(); });
}
} // namespace

QList<GalleryScene> tokenScenes()
{
    return {
        {u"tokens"_s,
         [](MainWindow &w, bool) {
             showTokens(w);
         }},
        // The keyboard focus on the second key of the list.
        {u"tokens_focus"_s,
         [](MainWindow &w, bool) {
             showTokens(w)->tokenList()->focusRow(1);
         }},
        {u"token_screen"_s,
         [](MainWindow &w, bool) {
             showScreen(w, new TokenScreen(keys()[0], usedAt()));
         }},
        // The key's dialogs over its screen, as the keyboard finds them: the name selected in its field, and
        // the focus moved on to Confirm.
        {u"token_rename_dialog"_s,
         [](MainWindow &w, bool dark) {
             showScreen(w, new TokenScreen(keys()[0], usedAt()));
             auto *dialog = new ChangeTokenIdentifierDialog(keys()[0].tokenName, dark);
             w.navigator()->showDialog(dialog);
             waitFor([dialog] { return dialog->nameField()->hasFocus(); });
         }},
        {u"token_delete_dialog"_s,
         [](MainWindow &w, bool dark) {
             showScreen(w, new TokenScreen(keys()[0], usedAt()));
             auto *dialog = new DeleteTokenConfirmationDialog(usedAt(), dark);
             w.navigator()->showDialog(dialog);
             waitFor([dialog] { return dialog->isVisible(); });
             dialog->confirmButton()->setFocus(Qt::TabFocusReason);
         }},
        {u"token_change_pin"_s,
         [](MainWindow &w, bool dark) {
             operation(w, dark, TokenOperation::CHANGE_PIN);
         }},
        {u"token_reset_pin"_s,
         [](MainWindow &w, bool dark) {
             operation(w, dark, TokenOperation::RESET_PIN);
         }},
    };
}
