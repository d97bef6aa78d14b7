#include "transaction_scenes.h"

#include "gallery_steps.h"

#include "app/kyv_client_application.h"
#include "model/database/kyv_database.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/token_choice_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/transaction/input_fields/link_widget.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"
#include "ui/widgets/transaction/selected_token_row.h"
#include "ui/widgets/transaction/selected_token_widget.h"
#include "utils/settings/app_settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize landscapeSize{960, 600};

// A request link for a demo transaction, named by its use case or its own name.
QString requestLink(const QString &service, const QString &transaction, const QString &host = u"localhost"_s)
{
    static const QStringList useCases{u"authenticate"_s, u"authorize"_s, u"register"_s};
    const QString option = useCases.contains(transaction) ? u"--use-case"_s : u"--transaction"_s;
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + u"/tarvossa-sim"_s,
               {u"request"_s, u"--service"_s, service, option, transaction, u"--host"_s, host});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The top route as a T, or null when there is no route or it is of another type. Callers use it
// both to test which screen is shown and to reach it.
template <typename T>
T *top(MainWindow &w)
{
    return qobject_cast<T *>(w.navigator()->topRoute());
}

// Starts a request for `service` and waits for its transaction screen with the key's fields.
TransactionScreen *openTransaction(MainWindow &w, const QString &service, const QString &transaction)
{
    showScreen(w, new RequestHandlerScreen(QUrl(requestLink(service, transaction))));
    spinUntil([&w] {
        const TransactionScreen *screen = top<TransactionScreen>(w);
        return screen && screen->tokenInputFieldWidgetsLoaded();
    });
    return top<TransactionScreen>(w);
}

// The first field with that name, or null if there is none.
InputFieldWidget *fieldNamed(const QList<InputFieldWidget *> &widgets, const QString &name)
{
    for (InputFieldWidget *widget : widgets) {
        if (widget->inputField()->getName() == name)
            return widget;
    }
    return nullptr;
}

// Enters text through key events, as a user would. A new password goes into both of its entries so
// that they match; a text field is cleared first, so a preset value does not stay in front. A null
// widget or another kind of field is left alone, because the casts give null, so a failed lookup
// by name can be passed straight in.
void type(InputFieldWidget *widget, const QString &text)
{
    if (auto *password = qobject_cast<NewPasswordWidget *>(widget)) {
        QTest::keyClicks(password->passwordEntry(), text);
        QTest::keyClicks(password->confirmationEntry(), text);
    } else if (auto *entry = qobject_cast<TextFamilyWidget *>(widget)) {
        entry->lineEdit()->clear();
        QTest::keyClicks(entry->lineEdit(), text);
    }
}

// Ends whatever part of the request is shown, so that the engine is closed before the next scene.
void endRequest(MainWindow &w)
{
    // Each round looks at the top route afresh and takes one step back, since closing one screen
    // may bring up another. From the key choice, for example, it goes back to the transaction
    // screen, which a later round cancels. The loop ends when the navigator has no route left, or
    // after the default 15 seconds.
    spinUntil([&w] {
        if (auto *dialog = top<KyvDialog>(w))
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        else if (auto *choice = top<TokenChoiceScreen>(w))
            choice->onBack();
        else if (auto *screen = top<TransactionScreen>(w))
            QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        else if (auto *result = top<ResultNotificationScreen>(w))
            QTest::mouseClick(result->closeButton(), Qt::LeftButton);
        // Lets the click take effect before the top route is tested.
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        return w.navigator()->topRoute() == nullptr;
    });
}

// A registration at the bank with the entries made and a new PIN typed twice.
void registration(MainWindow &w)
{
    TransactionScreen *screen = openTransaction(w, u"nordbank"_s, u"register"_s);
    if (!screen)
        return;
    // The service's own fields and the key's fields are kept in separate lists; the account data
    // is in the first, the PIN in the second.
    type(fieldNamed(screen->inputFieldWidgets(), u"accountId"_s), u"erika.m"_s);
    type(fieldNamed(screen->inputFieldWidgets(), u"email"_s), u"erika@example.org"_s);
    if (!screen->tokenInputFieldWidgets().isEmpty())
        type(screen->tokenInputFieldWidgets().first(), u"24681357"_s);
    // Takes the focus from the entry typed last, whose text cursor could otherwise show in the
    // picture.
    screen->setFocus();
}

// A request whose server cannot be found, just after the user chose Retry: the request screen waits.
void connectivityRetry(MainWindow &w)
{
    QCoro::waitFor(AppSettings::saveConnectivityCheck(true));
    auto *request =
        new RequestHandlerScreen(QUrl(requestLink(u"nordbank"_s, u"login"_s, u"login.nordbank.invalid"_s)));
    showScreen(w, request);
    spinUntil([&w] { return top<NoConnectionDialog>(w) != nullptr; });
    if (auto *dialog = top<NoConnectionDialog>(w))
        QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    spinUntil([&w, request] { return w.navigator()->topRoute() == request; });
    if (auto *animation = request->findChild<LoadingAnimationWidget *>())
        animation->freezeAt(0.3);
}

// Gives up at the dialog that comes back after the retry.
void giveUpConnecting(MainWindow &w)
{
    spinUntil([&w] {
        if (auto *dialog = top<NoConnectionDialog>(w))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        return w.navigator()->topRoute() == nullptr;
    });
}

// A demo login at the bank confirmed with the demo credentials: the result screen shows.
void confirmDemoLogin(MainWindow &w)
{
    TransactionScreen *screen = openTransaction(w, u"nordbank"_s, u"login"_s);
    if (!screen)
        return;
    type(fieldNamed(screen->tokenInputFieldWidgets(), u"username"_s), u"demo"_s);
    type(fieldNamed(screen->tokenInputFieldWidgets(), u"password"_s), u"demo1234"_s);
    spinUntil([screen] { return screen->confirmable(); }, 2000);
    QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
    spinUntil([&w] { return top<ResultNotificationScreen>(w) != nullptr; });
}

// A registration as registration() leaves it, with the keyboard focus on what `control` picks.
void registrationFocusedOn(MainWindow &w, const std::function<QWidget *(TransactionScreen *)> &control)
{
    registration(w);
    TransactionScreen *screen = top<TransactionScreen>(w);
    if (!screen)
        return;
    // The scroll area brings the focused control into view.
    focusAsByTab(w, control(screen));
}

} // namespace

void prepareRequestScenes(const QString &dir)
{
    // Only PIN keys are offered as new keys, so the pictures are the same every run.
    const QString scenario = QDir(dir).filePath(u"scenario.json"_s);
    QFile file(scenario);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"policy": {"creatableTypes": [70000002]}})");
    // Closing flushes the text to disk before another process reads it.
    file.close();
    // Set in the gallery's own environment, which the tool processes started later inherit, so
    // this has to come before the first request link is made.
    qputenv("TARVOSSA_SIM_SCENARIO", scenario.toUtf8());
    QCoro::waitFor(KyvDatabase::initDatabase());
}

QList<GalleryScene> transactionScenes()
{
    return {
        {u"transaction_register"_s, [](MainWindow &w, bool) { registration(w); }, endRequest},
        {u"transaction_register_landscape"_s,
         [](MainWindow &w, bool) {
             w.resize(landscapeSize);
             registration(w);
         },
         endRequest},
        // A service without pictures of its own for dark mode, asking for a password.
        {u"transaction_login_civitas"_s,
         [](MainWindow &w, bool) {
             TransactionScreen *screen = openTransaction(w, u"civitas"_s, u"authenticate"_s);
             if (screen)
                 screen->setFocus();
         },
         endRequest},
        // The keyboard focus rings of the controls beside the entries: the key's row, the terms link and
        // the PIN's show/hide switch.
        {u"transaction_focus_key_row"_s,
         [](MainWindow &w, bool) {
             registrationFocusedOn(w, [](TransactionScreen *screen) -> QWidget * {
                 return screen->selectedTokenWidget() ? screen->selectedTokenWidget()->tokenRow() : nullptr;
             });
         },
         endRequest},
        {u"transaction_focus_link"_s,
         [](MainWindow &w, bool) {
             registrationFocusedOn(w, [](TransactionScreen *screen) -> QWidget * {
                 auto *link = qobject_cast<LinkWidget *>(fieldNamed(screen->inputFieldWidgets(), u"terms"_s));
                 return link ? link->link() : nullptr;
             });
         },
         endRequest},
        {u"transaction_focus_switch"_s,
         [](MainWindow &w, bool) {
             registrationFocusedOn(w, [](TransactionScreen *screen) -> QWidget * {
                 auto *pin = qobject_cast<NewPasswordWidget *>(screen->tokenInputFieldWidgets().value(0));
                 return pin ? pin->obscuritySwitcher() : nullptr;
             });
         },
         endRequest},
        {u"token_choice_focus"_s,
         [](MainWindow &w, bool) {
             TransactionScreen *screen = openTransaction(w, u"nordbank"_s, u"register"_s);
             if (!screen || !screen->selectedTokenWidget())
                 return;
             QTest::keyClick(screen->selectedTokenWidget()->tokenRow(), Qt::Key_Return);
             spinUntil([&w] { return top<TokenChoiceScreen>(w) != nullptr; });
             if (TokenChoiceScreen *choice = top<TokenChoiceScreen>(w);
                 choice && !choice->sections().isEmpty())
                 focusAsByTab(w, choice->sections().last()->header());
         },
         endRequest},
        {u"token_choice"_s,
         [](MainWindow &w, bool) {
             TransactionScreen *screen = openTransaction(w, u"nordbank"_s, u"register"_s);
             if (!screen || !screen->selectedTokenWidget())
                 return;
             QTest::mouseClick(screen->selectedTokenWidget()->tokenRow(), Qt::LeftButton);
             spinUntil([&w] { return top<TokenChoiceScreen>(w) != nullptr; });
         },
         endRequest},
        {u"connectivity_retry"_s, [](MainWindow &w, bool) { connectivityRetry(w); }, giveUpConnecting},
        {u"result_screen"_s, [](MainWindow &w, bool) { confirmDemoLogin(w); }, endRequest},
        {u"result_screen_focus"_s,
         [](MainWindow &w, bool) {
             confirmDemoLogin(w);
             if (auto *result = top<ResultNotificationScreen>(w))
                 focusAsByTab(w, result->closeButton());
         },
         endRequest},
    };
}
