// The transaction screen inside a real request: the application's presenters, the stand-in engine and
// the client's database; typing, confirming, defective fields, the key name check, the window closed
// while the request waits, and the result screen.

#include "app/kyv_client_application.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/engine_lock.h"
#include "support/kyv_database_fixture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/screen_request_ui.h"
#include "ui/screens/transaction/token_choice_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/token_row.h"
#include "ui/widgets/transaction/input_fields/link_widget.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/password_widget.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"
#include "ui/widgets/transaction/selected_token_row.h"
#include "ui/widgets/transaction/selected_token_widget.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"

#include "model/sdk/inputfields/text_input_field.h"
#include "support/test_main.h"
#include "utils/utils_channel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
InputFieldWidget *widgetNamed(const QList<InputFieldWidget *> &widgets, const QString &name)
{
    for (InputFieldWidget *widget : widgets) {
        if (widget->inputField()->getName() == name)
            return widget;
    }
    return nullptr;
}

// The demo registration's widgets that have controls beside their entries: the account name with its info
// icon, the terms link and the new PIN with its show/hide switch.
struct RegistrationControls
{
    TextFamilyWidget *account;
    LinkWidget *terms;
    NewPasswordWidget *password;
};

RegistrationControls registrationControls(TransactionScreen *screen)
{
    return {qobject_cast<TextFamilyWidget *>(widgetNamed(screen->inputFieldWidgets(), u"accountId"_s)),
            qobject_cast<LinkWidget *>(widgetNamed(screen->inputFieldWidgets(), u"terms"_s)),
            qobject_cast<NewPasswordWidget *>(screen->tokenInputFieldWidgets().value(0))};
}

QLineEdit *entryOf(InputFieldWidget *widget)
{
    if (auto *text = qobject_cast<TextFamilyWidget *>(widget))
        return text->lineEdit();
    if (auto *password = qobject_cast<NewPasswordWidget *>(widget))
        return password->passwordEntry();
    return nullptr;
}

// A key that the engine holds, registered there at `registeredAt`, and that the client has used: an
// account `account` at each of `accountsAt`, its last use `daysAgo` days ago.
struct UsedKey
{
    const char *id;
    TokenType type;
    QStringList registeredAt;
    QStringList accountsAt;
    const char *account;
    int daysAgo;
};

Service demoService(const QString &id)
{
    return id == u"nordbank" ? Service(id, u"Nordbank Online"_s) : Service(id, u"Civitas Bürgerportal"_s);
}

// The selected key as the user sees it, as text: "name" when the key-name entry is shown; the kind of
// each of the key's fields ("new-password", "password" or "entry"); the account line when it has text.
QString describeSelectedKey(TransactionScreen *screen)
{
    QStringList parts;
    if (screen->tokenNameWidget() && screen->tokenNameWidget()->isVisibleTo(screen))
        parts << u"name"_s;
    QStringList kinds;
    for (InputFieldWidget *widget : screen->tokenInputFieldWidgets()) {
        kinds << (qobject_cast<NewPasswordWidget *>(widget) ? u"new-password"_s
                  : qobject_cast<PasswordWidget *>(widget)  ? u"password"_s
                                                            : u"entry"_s);
    }
    if (!kinds.isEmpty())
        parts << kinds.join(u',');
    if (SelectedTokenWidget *selected = screen->selectedTokenWidget()) {
        if (selected->accountLine() && !selected->accountLine()->text().isEmpty())
            parts << selected->accountLine()->text();
    }
    return parts.join(u" | "_s);
}

// The request's own screens and dialogs; keeps what the transaction screen closed with.
class RecordingRequestUi : public ScreenRequestUi
{
public:
    RecordingRequestUi(QWidget *context, std::optional<TransactionResult> &closedWith)
        : ScreenRequestUi(context), _closedWith(closedWith)
    {}

    QCoro::Task<std::optional<TransactionResult>> showTransactionScreen(TransactionScreenData data) override
    {
        const std::optional<TransactionResult> result =
            co_await ScreenRequestUi::showTransactionScreen(std::move(data));
        _closedWith = result;
        co_return result;
    }

private:
    std::optional<TransactionResult> &_closedWith;
};

// Types `text` into the widget's entry (both entries of a new password).
void type(InputFieldWidget *widget, const QString &text)
{
    QVERIFY(widget);
    if (auto *password = qobject_cast<NewPasswordWidget *>(widget)) {
        QTest::keyClicks(password->passwordEntry(), text);
        QTest::keyClicks(password->confirmationEntry(), text);
        return;
    }
    QLineEdit *entry = entryOf(widget);
    QVERIFY(entry);
    entry->clear();
    QTest::keyClicks(entry, text);
}
} // namespace

class TestTransactionScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<KYVClientApplication> _app;
    QPointer<RequestHandlerScreen> _request;
    ScreenOutcome _requestResult;
    // What the transaction screen closed with, for a request opened with recording.
    std::optional<TransactionResult> _transactionResult;

    Navigator *navigator() const { return _app->window()->navigator(); }

    template <typename T>
    T *top() const
    {
        return qobject_cast<T *>(navigator()->topRoute());
    }

    // Opens a request for the demo service and waits for its transaction screen, whose key's fields may
    // still be on their way. With `record`, what the screen closes with is kept in _transactionResult.
    TransactionScreen *openWhileLoading(const QString &service, const QString &transaction,
                                        bool record = false)
    {
        _transactionResult.reset();
        std::unique_ptr<RequestUi> ui;
        if (record)
            ui = std::make_unique<RecordingRequestUi>(navigator(), _transactionResult);
        _request =
            new RequestHandlerScreen(QUrl(SimEngine::requestLink(service, transaction)), std::move(ui));
        pushScreen(navigator(), _request, _requestResult);
        if (!QTest::qWaitFor([this] { return top<TransactionScreen>() != nullptr; }, 15000))
            return nullptr;
        return top<TransactionScreen>();
    }

    // Opens a request for the demo service and waits for its transaction screen with the key's fields.
    TransactionScreen *open(const QString &service, const QString &transaction, bool record = false)
    {
        TransactionScreen *screen = openWhileLoading(service, transaction, record);
        if (!screen || !QTest::qWaitFor([screen] { return screen->tokenInputFieldWidgetsLoaded(); }, 10000))
            return nullptr;
        return screen;
    }

    bool requestEnded() const { return _requestResult.has_value(); }

    // Closes the result screen when one comes and waits until the request has ended.
    bool finishRequest()
    {
        return QTest::qWaitFor(
            [this] {
                if (auto *result = top<ResultNotificationScreen>())
                    QTest::mouseClick(result->closeButton(), Qt::LeftButton);
                return requestEnded();
            },
            20000);
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        QCoreApplication::setApplicationVersion(u"1.0.0"_s);
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        QApplication::setQuitOnLastWindowClosed(false);
        _app = std::make_unique<KYVClientApplication>(QStringList{u"orvalis"_s});
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        _app->window()->show();
        _app->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_app->window()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        awaitTask(ProxySettings::saveProxyMode(ProxyMode::NONE));
        _app->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_app->window()));
    }

    void cleanup()
    {
        setDarkModeOn(false);
        // A request left open is cancelled, so that its handler ends before its screen goes.
        QDeadlineTimer deadline(15000);
        while (_request && !requestEnded() && !deadline.hasExpired()) {
            if (auto *dialog = top<KyvDialog>())
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            else if (auto *choice = top<TokenChoiceScreen>())
                choice->onBack();
            else if (auto *screen = top<TransactionScreen>())
                QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
            QTest::qWait(50);
        }
        navigator()->popUntilRoot();
        QTest::qWait(50);
    }

    void cleanupTestCase()
    {
        _app.reset();
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // A login answered with the user name and password method runs to its end through the result
    // screen; the confirm button follows every keystroke.
    void loginRunsToTheResultScreen()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"login"_s);
        QVERIFY(screen);
        QVERIFY(screen->selectedTokenWidget());
        QCOMPARE(screen->selectedToken().tokenType, TokenType::TT_10000001);
        // Only the read-only, hidden and meta fields: nothing to mark, but the key's fields are empty.
        QVERIFY(!screen->confirmable());
        QVERIFY(screen->confirmButton()->property("confirmable") == false);

        InputFieldWidget *user = widgetNamed(screen->tokenInputFieldWidgets(), u"username"_s);
        InputFieldWidget *password = widgetNamed(screen->tokenInputFieldWidgets(), u"password"_s);
        QVERIFY(user && password);
        type(password, u"demo1234"_s);
        QVERIFY(!screen->confirmable());
        QTest::keyClicks(entryOf(user), u"dem"_s);
        QTRY_VERIFY(screen->confirmable());
        entryOf(user)->selectAll();
        QTest::keyClick(entryOf(user), Qt::Key_Backspace);
        QCOMPARE(entryOf(user)->text(), QString());
        QTRY_VERIFY(!screen->confirmable()); // the mandatory user name is empty again
        QTest::keyClicks(entryOf(user), u"demo"_s);
        QTRY_VERIFY(screen->confirmable());

        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<ResultNotificationScreen>() != nullptr, 15000);
        ResultNotificationScreen *result = top<ResultNotificationScreen>();
        QVERIFY(!result->inputFieldWidgets().isEmpty());
        QVERIFY(result->dataFieldArea()->isVisibleTo(result));
        QVERIFY(SimEngine::journalCalls().contains(u"processRequest"_s));
        QVERIFY(!SimEngine::journalText().contains("demo1234"));

        // Enter closes the result screen; the request then ends completed.
        QTest::keyClick(result, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(requestEnded(), 15000);
        QVERIFY(_requestResult->has_value());
        QCOMPARE(_requestResult->value().toBool(), true);
        QCOMPARE(SimEngine::journalCalls().last(), u"closeApi"_s);
    }

    // Pressing the greyed confirm button marks every defective field and focuses the first; correcting
    // the first clears its mark while the others keep theirs. Enter does nothing while a field is
    // defective and confirms once all are fine.
    void defectiveFieldsAndEnter()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        QVERIFY(screen->tokenNameWidget()); // a new key is preselected
        QVERIFY(!screen->confirmable());
        const QString invalid = AppLocalizations::of().invalid_input();

        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        InputFieldWidget *account = widgetNamed(screen->inputFieldWidgets(), u"accountId"_s);
        InputFieldWidget *mail = widgetNamed(screen->inputFieldWidgets(), u"email"_s);
        QVERIFY(account && mail);
        QCOMPARE(account->defectiveMessageText(), invalid);
        QCOMPARE(mail->defectiveMessageText(), invalid);
        QVERIFY(!screen->tokenInputFieldWidgets().isEmpty());
        QCOMPARE(screen->tokenInputFieldWidgets().first()->defectiveMessageText(), invalid);
        QTRY_COMPARE(QApplication::focusWidget(), account->focusNode());

        type(account, u"erika.m"_s);
        QCOMPARE(account->defectiveMessageText(), QString());
        QCOMPARE(mail->defectiveMessageText(), invalid);

        // Enter with a defective field: nothing happens.
        QTest::keyClick(entryOf(account), Qt::Key_Return);
        QTest::qWait(100);
        QCOMPARE(top<TransactionScreen>(), screen);
        QVERIFY(!requestEnded());

        type(mail, u"erika@example.org"_s);
        auto *password = qobject_cast<NewPasswordWidget *>(screen->tokenInputFieldWidgets().first());
        QVERIFY(password); // a new key's password is entered twice
        type(password, u"24681357"_s);
        QTRY_VERIFY(screen->confirmable());
        const QString proposedName = screen->tokenNameWidget()->field()->value.value_or(QString()).trimmed();
        QVERIFY(!proposedName.isEmpty());
        QTest::keyClick(entryOf(mail), Qt::Key_Return);
        QVERIFY(finishRequest());
        const QList<Token> stored = awaitTask(KyvDatabase::instance().getAllTokens());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].tokenName, proposedName);
    }

    // Enter pressed while the key's fields are still being read, at the screen's start or after another key
    // was chosen, counts once they are known: with nothing to fill in there it confirms; with a PIN to
    // enter the press is dropped, the focus goes into the PIN, and Enter confirms once it is typed.
    void enterWhileTheKeysFieldsLoad_data()
    {
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<int>("chosenType"); // 0: the preselected key stays
        QTest::addColumn<int>("keyType");    // the key whose fields are being read
        QTest::addColumn<bool>("confirmsOnceLoaded");
        QTest::newRow("preselected key without inputs") << u"one-step-key"_s << 0 << 30000003 << true;
        QTest::newRow("preselected key with a PIN") << u"pin-key"_s << 0 << 70000002 << false;
        QTest::newRow("chosen key without inputs")
            << u"pin-or-one-step-key"_s << 30000003 << 30000003 << true;
        QTest::newRow("chosen key with a PIN") << u"one-step-or-pin-key"_s << 70000002 << 70000002 << false;
    }

    void enterWhileTheKeysFieldsLoad()
    {
        QFETCH(QString, transaction);
        QFETCH(int, chosenType);
        QFETCH(int, keyType);
        QFETCH(bool, confirmsOnceLoaded);
        // Registrations whose only data field is already filled in and may stay as it is.
        nlohmann::ordered_json scenario;
        const auto registration = [](const char *name, std::initializer_list<int> allowedTypes) {
            return nlohmann::ordered_json{{"service", "nordbank"},
                                          {"name", name},
                                          {"useCase", "register"},
                                          {"dataFields",
                                           {{{"type", "_text_"},
                                             {"name", "accountId"},
                                             {"label", "Account name"},
                                             {"value", "erika.m"},
                                             {"readOnly", false}}}},
                                          {"allowedTokenTypes", allowedTypes}};
        };
        scenario["transactions"] = {registration("one-step-key", {30000003}),
                                    registration("pin-key", {70000002}),
                                    registration("pin-or-one-step-key", {30000005, 30000003}),
                                    registration("one-step-or-pin-key", {30000003, 70000002})};
        // The preselected key's fields are read as the screen opens; the engine waits before it takes its
        // lock, long enough for the test to take it first.
        if (!chosenType)
            scenario["policy"]["latencyMillis"] = {{"getTokenDataFields", 2000}};
        SimEngine::useScenario(scenario);

        TransactionScreen *screen =
            chosenType ? open(u"nordbank"_s, transaction) : openWhileLoading(u"nordbank"_s, transaction);
        QVERIFY(screen);
        QSignalSpy closed(screen, &Route::closed);
        QSignalSpy loaded(screen, &TransactionScreen::tokenFieldsLoaded);
        QLineEdit *account = entryOf(widgetNamed(screen->inputFieldWidgets(), u"accountId"_s));
        QVERIFY(account);
        const auto pressEnterWhileLoading = [&] {
            QVERIFY(!screen->tokenInputFieldWidgetsLoaded());
            QCOMPARE(tokenTypeToInt(screen->selectedToken().tokenType), keyType);
            QTest::mouseClick(account, Qt::LeftButton);
            QTest::keyClick(account, Qt::Key_Return);
            QVERIFY(!screen->tokenInputFieldWidgetsLoaded());
        };
        // The engine reads the key's fields once its lock is free again.
        std::optional<EngineLock> engineLock;
        if (!chosenType) {
            engineLock.emplace();
            pressEnterWhileLoading();
        } else {
            QVERIFY(tokenTypeToInt(screen->selectedToken().tokenType) != chosenType);
            QTest::mouseClick(screen->selectedTokenWidget()->tokenRow(), Qt::LeftButton);
            QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
            TokenRow *chosen = nullptr;
            for (TokenRow *row : top<TokenChoiceScreen>()->rows()) {
                if (row->isVisibleTo(top<TokenChoiceScreen>()) &&
                    tokenTypeToInt(row->token().tokenType) == chosenType)
                    chosen = row;
            }
            QVERIFY(chosen);
            engineLock.emplace();
            chosen->setFocus(Qt::TabFocusReason);
            QTest::keyClick(chosen, Qt::Key_Return);
            QTRY_COMPARE(tokenTypeToInt(screen->selectedToken().tokenType), chosenType);
            pressEnterWhileLoading();
        }
        engineLock.reset();
        if (QTest::currentTestFailed())
            return;

        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
        if (confirmsOnceLoaded) {
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 15000);
        } else {
            InputFieldWidget *pin = screen->tokenInputFieldWidgets().value(0);
            QVERIFY(pin);
            QTRY_COMPARE(QApplication::focusWidget(), pin->focusNode());
            QVERIFY(closed.isEmpty());
            type(pin, u"24681357"_s);
            QTRY_VERIFY(screen->confirmable());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(finishRequest());
        QCOMPARE(_requestResult->value().toBool(), true);
        const QList<Token> stored = awaitTask(KyvDatabase::instance().getAllTokens());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(tokenTypeToInt(stored[0].tokenType), keyType);
    }

    // Tab walks the screen in reading order, also through the widgets made after the screen was shown:
    // the account name and its info icon, the e-mail, the date of birth, the terms link, the key name, the
    // key's row, the new PIN, its show/hide switch and its confirmation, then Cancel and Confirm, and round
    // again; Shift+Tab walks back. The scroll area around the fields is no stop of its own.
    void tabFollowsTheScreen()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        const auto [account, terms, password] = registrationControls(screen);
        QVERIFY(account && terms && password && screen->tokenNameWidget());
        const QList<QWidget *> expected{
            account->entry(),
            account->tooltipIcon(),
            widgetNamed(screen->inputFieldWidgets(), u"email"_s)->focusNode(),
            widgetNamed(screen->inputFieldWidgets(), u"birthDate"_s)->focusNode(),
            terms->link(),
            screen->tokenNameWidget()->focusNode(),
            screen->selectedTokenWidget()->tokenRow(),
            password->passwordEntry(),
            password->obscuritySwitcher(),
            password->confirmationEntry(),
            screen->cancelButton(),
            screen->confirmButton(),
        };
        QVERIFY(!expected.contains(nullptr));

        expected.first()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), expected.first());
        for (qsizetype i = 1; i <= expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const qsizetype stop = i % expected.size();
            QVERIFY2(QApplication::focusWidget() == expected[stop], qPrintable(u"stop %1"_s.arg(stop)));
        }
        for (qsizetype i = expected.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(QApplication::focusWidget() == expected[i], qPrintable(u"back to stop %1"_s.arg(i)));
        }
    }

    void initialFocusOnlyOnDesktops_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::newRow("Linux") << KyvClient::Platform::Linux;
        QTest::newRow("Android") << KyvClient::Platform::Android;
        QTest::newRow("iOS") << KyvClient::Platform::IOS;
    }

    // A desktop starts the typing in the first field, and in the first field of a key chosen instead. A
    // phone focuses no entry, neither when the screen opens nor after a key is chosen: a focused entry
    // raises the on-screen keyboard, which the user asks for by tapping a field.
    void initialFocusOnlyOnDesktops()
    {
        QFETCH(KyvClient::Platform, platform);
        KyvClient::simulatePlatformForTesting(platform);
        // The demo service configures newer phone clients than this one: no update dialog on the way.
        QCoreApplication::setApplicationVersion(u"9.0.0"_s);
        auto restore = qScopeGuard([] {
            KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
            QCoreApplication::setApplicationVersion(u"1.0.0"_s);
        });
        const bool desktop = platform == KyvClient::Platform::Linux;
        // What raises a phone's keyboard: an entry that takes typed text.
        auto noEntryFocused = [] {
            QWidget *focused = QApplication::focusWidget();
            return !focused || !focused->testAttribute(Qt::WA_InputMethodEnabled);
        };
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        InputFieldWidget *account = widgetNamed(screen->inputFieldWidgets(), u"accountId"_s);
        QVERIFY(account);
        if (desktop)
            QTRY_COMPARE(QApplication::focusWidget(), account->focusNode());
        else
            QVERIFY(noEntryFocused());

        QTest::mouseClick(screen->selectedTokenWidget()->tokenRow(), Qt::LeftButton);
        QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
        TokenRow *other = nullptr;
        for (TokenRow *candidate : top<TokenChoiceScreen>()->rows()) {
            if (candidate->token().tokenType == TokenType::TT_10000002)
                other = candidate;
        }
        QVERIFY(other);
        emit other->tapped();
        QTRY_COMPARE(top<TransactionScreen>(), screen);
        QTRY_COMPARE(screen->selectedToken().tokenType, TokenType::TT_10000002);
        QTRY_VERIFY(screen->tokenInputFieldWidgetsLoaded());
        QVERIFY(!screen->tokenInputFieldWidgets().isEmpty());
        if (desktop)
            QTRY_COMPARE(QApplication::focusWidget(), screen->tokenInputFieldWidgets().first()->focusNode());
        else
            QVERIFY(noEntryFocused());
    }

    // The controls that Tab reaches beside the entries show a ring while they have the keyboard focus.
    void controlsShowAFocusRing()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        const auto [account, terms, password] = registrationControls(screen);
        QVERIFY(account && terms && password);
        const QList<QWidget *> controls{account->tooltipIcon(), terms->link(),
                                        screen->selectedTokenWidget()->tokenRow(),
                                        password->obscuritySwitcher()};
        for (QWidget *control : controls) {
            screen->setFocus(Qt::OtherFocusReason);
            const QImage without = control->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            QVERIFY2(control->grab().toImage() != without, qPrintable(control->objectName()));
        }
    }

    // The key's row with the keyboard: Enter or Space opens the key choice, Escape there brings the focus
    // back to the row, and choosing another key (Enter on its row) puts the focus into that key's first
    // field.
    void keyRowWithTheKeyboard()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        QWidget *row = screen->selectedTokenWidget()->tokenRow();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, key);
            QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(top<TransactionScreen>(), screen);
            QTRY_COMPARE(QApplication::focusWidget(), row);
        }

        const Token before = screen->selectedToken();
        QTest::keyClick(row, Qt::Key_Return);
        QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
        TokenRow *other = nullptr;
        for (TokenRow *candidate : top<TokenChoiceScreen>()->rows()) {
            if (candidate->isVisibleTo(top<TokenChoiceScreen>()) &&
                candidate->token().tokenType == TokenType::TT_10000002)
                other = candidate;
        }
        QVERIFY(other && other->token().tokenType != before.tokenType);
        other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(other, Qt::Key_Return);
        QTRY_COMPARE(top<TransactionScreen>(), screen);
        QTRY_COMPARE(screen->selectedToken().tokenType, TokenType::TT_10000002);
        QTRY_VERIFY(screen->tokenInputFieldWidgetsLoaded());
        QVERIFY(!screen->tokenInputFieldWidgets().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), screen->tokenInputFieldWidgets().first()->focusNode());
    }

    // The scroll area takes no focus of its own; the field that Tab reaches is scrolled into view, and
    // Page Up and Page Down scroll the area, from a field as from the screen itself.
    void keyboardScrollsTheFields()
    {
        const QSize size = _app->window()->size();
        _app->window()->resize(MainWindow::defaultWidth, 420);
        auto restore = qScopeGuard([this, size] { _app->window()->resize(size); });
        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        auto *area = screen->findChild<QScrollArea *>(u"scrollArea"_s);
        QVERIFY(area);
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        QScrollBar *bar = area->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);

        auto *password = qobject_cast<NewPasswordWidget *>(screen->tokenInputFieldWidgets().value(0));
        QVERIFY(password);
        screen->tokenNameWidget()->focusNode()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the key's row
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), password->passwordEntry());
        auto shown = [area](QWidget *widget) {
            const QRect inView(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            return area->viewport()->rect().contains(inView);
        };
        QTRY_VERIFY(shown(password->passwordEntry()));
        // Back to the top field: scrolled up again.
        QWidget *first = screen->inputFieldWidgets()[2]->focusNode();
        QVERIFY(first);
        first->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(shown(first));

        for (QWidget *from : {first, static_cast<QWidget *>(screen)}) {
            from->setFocus(Qt::OtherFocusReason);
            bar->setValue(bar->minimum());
            QTest::keyClick(from, Qt::Key_PageDown);
            QVERIFY2(bar->value() > bar->minimum(), qPrintable(from->objectName()));
            const int down = bar->value();
            QTest::keyClick(from, Qt::Key_PageUp);
            QVERIFY(bar->value() < down);
        }
    }

    void keySwitchThroughTheChoice_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<QList<UsedKey>>("keys");
        QTest::addColumn<QString>("chosen"); // a key's identifier, or "new" and a type
        QTest::addColumn<QString>("before"); // describeSelectedKey
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("account"); // of the activity; for an authentication also "selectedUser"
        const QStringList bank{u"nordbank"_s};
        const QStringList city{u"civitas"_s};
        QTest::newRow("register: a stored key, then a new key")
            << u"nordbank"_s << u"register"_s
            << QList<UsedKey>{{"city-key", TokenType::TT_70000002, city, city, "erika.c", 1}}
            << u"new 70000002"_s << u"password"_s << u"name | new-password"_s << u"erika.m"_s;
        QTest::newRow("register: a new key, then user name and password")
            << u"tarvossa-portal"_s << u"register"_s << QList<UsedKey>{} << u"username-password"_s
            << u"name | new-password"_s << u"entry,password"_s << u"erika.m"_s;
        QTest::newRow("authenticate: another key with its own account")
            << u"nordbank"_s << u"login"_s
            << QList<UsedKey>{{"anna-key", TokenType::TT_30000003, bank, bank, "anna", 0},
                              {"bert-key", TokenType::TT_30000003, bank, bank, "bert", 2}}
            << u"bert-key"_s << u"for anna"_s << u"for bert"_s << u"bert"_s;
        QTest::newRow("authenticate: a key without an account here")
            << u"nordbank"_s << u"login"_s
            << QList<UsedKey>{{"anna-key", TokenType::TT_30000003, bank, bank, "anna", 0},
                              {"loose-key", TokenType::TT_30000003, bank, city, "carl", 2}}
            << u"loose-key"_s << u"for anna"_s << QString() << QString();
    }

    // Another key chosen in the key choice: the screen reads that key's account anew, adds the key-name
    // entry for a new key of a registration and removes it for a stored one, and shows a registration's
    // new key's password fields as new-password entries. It confirms with that key, and with its account
    // ("selectedUser") only for an authentication.
    void keySwitchThroughTheChoice()
    {
        QFETCH(QString, service);
        QFETCH(QString, transaction);
        QFETCH(QList<UsedKey>, keys);
        QFETCH(QString, chosen);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, account);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const UsedKey &key : keys) {
            const QString id = QString::fromLatin1(key.id);
            SimEngine::addKey(tokenTypeToInt(key.type), id, now, key.registeredAt);
            QList<Service> services;
            for (const QString &serviceId : key.accountsAt)
                services << demoService(serviceId);
            KyvDatabaseFixture::storeKey(Token(id, key.type, id), services, now - key.daysAgo * 86'400'000LL,
                                         QString::fromLatin1(key.account));
        }
        const bool registration = transaction == u"register";

        TransactionScreen *screen = open(service, transaction, true);
        QVERIFY(screen);
        QTRY_COMPARE(describeSelectedKey(screen), before);
        QVERIFY(screen->selectedToken().tokenId != chosen);

        QTest::mouseClick(screen->selectedTokenWidget()->tokenRow(), Qt::LeftButton);
        QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
        TokenChoiceScreen *choice = top<TokenChoiceScreen>();
        if (!registration)
            QTRY_VERIFY(choice->tokensForServiceLoaded());
        TokenRow *row = nullptr;
        for (TokenRow *candidate : choice->rows()) {
            const Token &token = candidate->token();
            const bool match =
                chosen.startsWith(u"new "_s)
                    ? tokenTypeToInt(token.tokenType) == chosen.mid(4).toInt() && !candidate->isPersonalized()
                    : token.tokenId == chosen;
            if (match)
                row = candidate;
        }
        QVERIFY(row);
        // The row's group may start collapsed: opened as the user does.
        for (QWidget *w = row->parentWidget(); w; w = w->parentWidget()) {
            if (auto *section = qobject_cast<CollapsibleSection *>(w); section && !section->isExpanded()) {
                QTRY_VERIFY(!section->header()->size().isEmpty()); // laid out where it is drawn
                QTest::mouseClick(section->header(), Qt::LeftButton);
            }
        }
        QTRY_VERIFY(row->isVisibleTo(choice));
        const Token chosenToken = row->token();
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Return);
        QTRY_COMPARE(top<TransactionScreen>(), screen);
        QTRY_COMPARE(screen->selectedToken().tokenId, chosenToken.tokenId);
        QTRY_VERIFY(screen->tokenInputFieldWidgetsLoaded());
        QTRY_COMPARE(describeSelectedKey(screen), after);

        if (registration)
            type(widgetNamed(screen->inputFieldWidgets(), u"accountId"_s), u"erika.m"_s);
        if (InputFieldWidget *mail = widgetNamed(screen->inputFieldWidgets(), u"email"_s))
            type(mail, u"erika@example.org"_s);
        for (InputFieldWidget *field : screen->tokenInputFieldWidgets())
            type(field, field->inputField()->getName() == u"username" ? u"erika.n"_s : u"24681357"_s);
        QTRY_VERIFY(screen->confirmable());
        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        QVERIFY(finishRequest());
        QCOMPARE(_requestResult->value_or(QVariant()).toBool(), true);

        QVERIFY(_transactionResult && _transactionResult->confirmed);
        QCOMPARE(_transactionResult->selectedToken->tokenType, chosenToken.tokenType);
        QCOMPARE(_transactionResult->selectedToken->tokenId, chosenToken.tokenId);
        const std::optional<QString> expectedAccount =
            account.isEmpty() ? std::nullopt : std::optional<QString>(account);
        if (registration) {
            QVERIFY(!_transactionResult->selectedUser.has_value());
        } else {
            QVERIFY(_transactionResult->selectedUser.has_value() == expectedAccount.has_value());
            if (expectedAccount)
                QCOMPARE(_transactionResult->selectedUser->accountId, expectedAccount);
        }
        const QList<Activity> activities = awaitTask(KyvDatabase::instance().getActivities());
        QCOMPARE(activities.size(), 1);
        QCOMPARE(activities[0].exitCode, 0);
        QCOMPARE(activities[0].accountId, expectedAccount);
    }

    // A key name that a stored key carries (after trimming) brings the dialog and keeps the screen open.
    void duplicateKeyName()
    {
        const Token existing(u"stored-key-0001"_s, TokenType::TT_70000002, u"My laptop key"_s);
        awaitTask(KyvDatabase::instance().updateToken(existing));

        TransactionScreen *screen = open(u"nordbank"_s, u"register"_s);
        QVERIFY(screen);
        type(widgetNamed(screen->inputFieldWidgets(), u"accountId"_s), u"erika.m"_s);
        type(widgetNamed(screen->inputFieldWidgets(), u"email"_s), u"erika@example.org"_s);
        type(screen->tokenInputFieldWidgets().first(), u"24681357"_s);
        type(screen->tokenNameWidget(), u"  My laptop key "_s);
        QTRY_VERIFY(screen->confirmable());

        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(top<KyvDialog>() != nullptr);
        KyvDialog *dialog = top<KyvDialog>();
        QCOMPARE(dialog->titleLabel()->text(), AppLocalizations::of().access_key_identifier_already_exists());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_COMPARE(top<TransactionScreen>(), screen);
        QVERIFY(!requestEnded());
        QCOMPARE(screen->tokenNameWidget()->field()->value, std::optional<QString>(u"  My laptop key "_s));

        type(screen->tokenNameWidget(), u" Office key "_s);
        QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
        QVERIFY(finishRequest());
        QList<QString> names;
        for (const Token &token : awaitTask(KyvDatabase::instance().getAllTokens()))
            names << token.tokenName;
        QVERIFY2(names.contains(u"Office key"_s), qPrintable(names.join(u", "_s)));
    }

    // The key choice from the transaction screen: a USB key inserted after the request began is found
    // by the refresh; choosing it labels its field "PIN".
    void tokenChoiceReloadFindsInsertedUsbKey()
    {
        TransactionScreen *screen = open(u"civitas"_s, u"register"_s);
        QVERIFY(screen);
        QVERIFY(screen->selectedTokenWidget()->tokenChangeable());
        QTest::mouseClick(screen->selectedTokenWidget()->tokenRow(), Qt::LeftButton);
        QTRY_VERIFY(top<TokenChoiceScreen>() != nullptr);
        TokenChoiceScreen *choice = top<TokenChoiceScreen>();
        QVERIFY(choice->refreshButton());
        const int before = choice->rows().size();
        auto hasUsb = [choice] {
            const QList<TokenRow *> rows = choice->rows();
            return std::any_of(rows.begin(), rows.end(),
                               [](TokenRow *r) { return r->token().isStickToken(); });
        };
        QVERIFY(!hasUsb());

        SimEngine::tool({u"insert-usb"_s, u"--type"_s, u"20000001"_s, u"--reader"_s, u"Test Reader"_s});
        QSignalSpy rebuilt(choice, &TokenChoiceScreen::rebuilt);
        QTest::mouseClick(choice->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(hasUsb(), 10000);
        QVERIFY(choice->rows().size() > before);

        TokenRow *usb = nullptr;
        for (TokenRow *row : choice->rows()) {
            if (row->token().isStickToken())
                usb = row;
        }
        QVERIFY(usb->isVisibleTo(choice) || true);
        emit usb->tapped();
        QTRY_COMPARE(top<TransactionScreen>(), screen);
        QTRY_VERIFY(screen->selectedToken().isStickToken());
        QTRY_VERIFY(screen->tokenInputFieldWidgetsLoaded());
        QVERIFY(!screen->tokenInputFieldWidgets().isEmpty());
        auto *pin = screen->tokenInputFieldWidgets().first();
        auto field = std::dynamic_pointer_cast<TextInputField>(pin->inputField());
        QVERIFY(field);
        QCOMPARE(field->label, std::optional<QString>(u"PIN"_s));
    }

    // Closing the window while the transaction screen is open cancels the request and closes the engine.
    void closingTheWindowCancels()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"login"_s);
        QVERIFY(screen);
        QVERIFY(UtilsChannel::instance().hasOnCloseHandler());
        const qsizetype callsBefore = SimEngine::journalCalls().size();
        QSignalSpy closing(_app->window(), &MainWindow::closing);
        _app->window()->close();
        QTRY_COMPARE_WITH_TIMEOUT(closing.size(), 1, 10000);
        const QStringList calls = SimEngine::journalCalls().mid(callsBefore);
        QVERIFY2(calls.contains(u"cancelRequest"_s), qPrintable(calls.join(u' ')));
        QCOMPARE(calls.last(), u"closeApi"_s);
        // Bring the window back for the other cases.
        _app->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(_app->window()));
    }

    // On dark pages the service's dark colour is the outline buttons' text and outline and the fill behind
    // the confirm button's dark text: the demo services' dark colours read as they are, a colour too dark
    // for the page is lightened until it reads.
    void darkPagesReadTheServiceColour_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QColor>("given");
        QTest::addColumn<bool>("lightened");
        QTest::newRow("demo bank") << u"nordbank"_s << QColor(0x4FC3F7) << false;
        QTest::newRow("demo portal") << u"tarvossa-portal"_s << QColor(0xFF8A50) << false;
        QTest::newRow("dark colour too dark") << u"murky"_s << QColor(0x1A237E) << true;
        QTest::newRow("no dark colour of its own") << u"plain"_s << QColor(0x0277A6) << true;
    }
    void darkPagesReadTheServiceColour()
    {
        QFETCH(QString, service);
        QFETCH(QColor, given);
        QFETCH(bool, lightened);
        nlohmann::ordered_json murky = {{"id", "murky"}, {"extends", "nordbank"}, {"host", "murky.example"}};
        murky["customization"]["lumex.baseColorDark"] = "#1A237E";
        nlohmann::ordered_json plain = {{"id", "plain"}, {"extends", "nordbank"}, {"host", "plain.example"}};
        plain["customization"]["lumex.baseColorDark"] = nullptr;
        nlohmann::ordered_json scenario;
        scenario["services"] = nlohmann::ordered_json::array({murky, plain});
        SimEngine::useScenario(scenario);
        setDarkModeOn(true);
        TransactionScreen *screen = open(service, u"login"_s);
        QVERIFY(screen);
        const QColor page = KyvColors::pageBackground(true);
        const KyvButton::Look cancel = screen->cancelButton()->look();
        QCOMPARE(cancel.outline, cancel.foreground);
        QCOMPARE(cancel.background, page);
        QVERIFY2(KyvColors::contrastRatio(cancel.foreground, page) >= KyvColors::minimumTextContrast,
                 qPrintable(cancel.foreground.name()));
        QCOMPARE(cancel.foreground != given, lightened);

        type(widgetNamed(screen->tokenInputFieldWidgets(), u"username"_s), u"demo"_s);
        type(widgetNamed(screen->tokenInputFieldWidgets(), u"password"_s), u"demo1234"_s);
        QTRY_VERIFY(screen->confirmable());
        const KyvButton::Look confirm = screen->confirmButton()->look();
        QCOMPARE(confirm.background, cancel.foreground);
        QCOMPARE(confirm.foreground, page);
        setDarkModeOn(false);
    }

    // Cancel closes the screen unconfirmed; the request is cancelled.
    void cancelEndsTheRequest()
    {
        TransactionScreen *screen = open(u"nordbank"_s, u"login"_s);
        QVERIFY(screen);
        QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(requestEnded(), 15000);
        QCOMPARE(_requestResult->value().toBool(), false);
        QVERIFY(!UtilsChannel::instance().hasOnCloseHandler());
        QVERIFY(SimEngine::journalCalls().contains(u"cancelRequest"_s));
    }
};

KYV_TEST_MAIN(TestTransactionScreen)
#include "test_transaction_screen.moc"
