// The key operation screen with the real stand-in engine and a real database: a wrong old PIN shown with
// the retries left (the screen stays, nothing is recorded), the new PIN's minimum length from the key's
// services, inputs the screen cannot use, Confirm on an empty entry, and a change that succeeds.
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/database/kyv_database.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_engine_transport.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_operation_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/password_widget.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);

QLineEdit *entryOf(InputFieldWidget *widget)
{
    if (auto *password = qobject_cast<NewPasswordWidget *>(widget))
        return password->passwordEntry();
    return qobject_cast<TextFamilyWidget *>(widget)->lineEdit();
}

void type(InputFieldWidget *widget, const QString &text)
{
    if (auto *password = qobject_cast<NewPasswordWidget *>(widget)) {
        QTest::keyClicks(password->passwordEntry(), text);
        QTest::keyClicks(password->confirmationEntry(), text);
        return;
    }
    QTest::keyClicks(entryOf(widget), text);
}

QList<Activity> activities()
{
    return awaitTask(KyvDatabase::instance().getActivities());
}
} // namespace

class TestTokenOperationScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    ScreenOutcome _outcome;

    // Opens the screen for `token` and waits until its preparation ended or a message about it is shown.
    TokenOperationScreen *open(TokenOperation operation, const Token &token, const ServiceUserMap &map = {})
    {
        auto *screen = new TokenOperationScreen(operation, token, map, false);
        QSignalSpy prepared(screen, &TokenOperationScreen::prepared);
        pushScreen(_window->navigator(), screen, _outcome);
        if (!QTest::qWaitFor([&] { return !prepared.isEmpty() || top<KyvDialog>(); }, 30000))
            return nullptr;
        return screen;
    }

    template <typename T>
    T *top() const
    {
        return qobject_cast<T *>(_window->navigator()->topRoute());
    }

    // The message dialog on top: its title, after which it is closed.
    QString closeDialog()
    {
        KyvDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = top<KyvDialog>()) != nullptr; }, 30000))
            return u"(no dialog)"_s;
        const QString title = dialog->titleLabel()->text();
        dialog->okButton()->click();
        return title;
    }

    Token insertUsbKey()
    {
        const QString id = SimEngine::tool({u"insert-usb"_s, u"--type"_s, u"20000001"_s});
        return Token(id, TokenType::TT_20000001, u"Stick"_s);
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KYVErrors::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        _window = std::make_unique<MainWindow>();
        _window->setRootWidget(new QWidget);
        _window->show();
        _window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
    }

    void init()
    {
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
    }

    void cleanup()
    {
        _window->navigator()->popUntilRoot();
        // Whoever awaited the screens resumes from the event loop: let that happen now, not never.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen is left while the engine still reads the key's inputs: the preparation ends there, without
    // touching the screen or asking the engine anything more, and the engine is closed.
    void leftWhileLoading()
    {
        const Token key = insertUsbKey();
        SimEngine::useScenario(Json{{"policy", {{"latencyMillis", {{"getTokenDataFields", 2000}}}}}});
        auto *screen = new TokenOperationScreen(TokenOperation::CHANGE_PIN, key, {}, false);
        QPointer<TokenOperationScreen> guarded(screen);
        pushScreen(_window->navigator(), screen, _outcome);
        // The engine is open; its answer on the inputs is on its way.
        QTRY_VERIFY(SimEngine::journalCalls().contains(u"getUnprovisionedApi"_s) ||
                    SimEngine::journalCalls().contains(u"getProvisionedApi"_s));
        QVERIFY(!SimEngine::journalCalls().contains(u"getTokenDataFields"_s));
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!guarded);
        QTRY_VERIFY_WITH_TIMEOUT(SimEngine::journalCalls().contains(u"closeApi"_s), 30000);
        const QStringList calls = SimEngine::journalCalls();
        QCOMPARE(calls.mid(calls.indexOf(u"getTokenDataFields"_s)),
                 (QStringList{u"getTokenDataFields"_s, u"closeApi"_s}));
    }

    // The footer's two buttons are each (screen width - 15) / 2 wide, side by side within the screen.
    void footerButtons_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop window") << 550;
        QTest::newRow("phone") << 412;
        QTest::newRow("odd width") << 481;
    }
    void footerButtons()
    {
        QFETCH(int, width);
        const auto restoreSize = qScopeGuard([this, before = _window->size()] { _window->resize(before); });
        _window->resize(width, 800);
        TokenOperationScreen *screen = open(TokenOperation::CHANGE_PIN, insertUsbKey());
        QVERIFY(screen && screen->isPrepared());
        QTRY_COMPARE(screen->width(), width);
        const KyvButton *cancel = screen->cancelButton();
        const KyvButton *confirm = screen->confirmButton();
        QTRY_COMPARE(cancel->width(), (width - 15) / 2);
        QCOMPARE(confirm->width(), (width - 15) / 2);
        const QRect left(cancel->mapTo(screen, QPoint()), cancel->size());
        const QRect right(confirm->mapTo(screen, QPoint()), confirm->size());
        QVERIFY(left.left() > 0 && left.right() < right.left() && right.right() < width);
    }

    // A wrong old PIN: the engine's error with the retries left; the screen stays with the input kept and
    // nothing is recorded. The right one then changes the PIN: confirmation, one activity, screen closed.
    void wrongOldPinThenSuccess()
    {
        const Token key = insertUsbKey();
        TokenOperationScreen *screen = open(TokenOperation::CHANGE_PIN, key);
        QVERIFY(screen && screen->isPrepared());
        const QList<InputFieldWidget *> widgets = screen->inputFieldWidgets();
        QVERIFY(qobject_cast<PasswordWidget *>(widgets[0]));
        QVERIFY(qobject_cast<NewPasswordWidget *>(widgets[1]));
        type(widgets[0], u"000000"_s);
        type(widgets[1], u"24681357"_s);
        QVERIFY(screen->isConfirmable());
        screen->confirmButton()->click();
        QCOMPARE(closeDialog(), KYVErrors::of().parameterTitle_640004(2));
        // The screen takes Confirm again once it is back from the message.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isExecuting(), 30000);
        QVERIFY(!_outcome);
        QCOMPARE(entryOf(widgets[1])->text(), u"24681357"_s);
        QVERIFY(activities().isEmpty());

        entryOf(widgets[0])->clear();
        type(widgets[0], u"123456"_s);
        screen->confirmButton()->click();
        QCOMPARE(closeDialog(), u"Bestätigung"_s);
        QTRY_VERIFY_WITH_TIMEOUT(_outcome.has_value(), 30000);
        const QList<Activity> recorded = activities();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().useCase.value_or(QString()), u"TO_CHANGEPIN"_s);
        QCOMPARE(recorded.first().exitCode, 0);
        QVERIFY(!recorded.first().serviceId);
        QVERIFY(!SimEngine::journalText().contains("24681357"));
    }

    // The new PIN must be as long as the strictest service asks (6 and 8: 8); without services any
    // length will do.
    void minimumLengthFromTheServices_data()
    {
        QTest::addColumn<ServiceUserMap>("map");
        QTest::addColumn<int>("minimum");
        QTest::newRow("6 and 8") << ServiceUserMap{{civitas, std::nullopt}, {nordbank, std::nullopt}} << 8;
        QTest::newRow("no service") << ServiceUserMap{} << 0;
    }

    void minimumLengthFromTheServices()
    {
        QFETCH(ServiceUserMap, map);
        QFETCH(int, minimum);
        SimEngine::tool({u"provision"_s, u"--service"_s, u"nordbank"_s});
        SimEngine::tool({u"provision"_s, u"--service"_s, u"civitas"_s});
        TokenOperationScreen *screen = open(TokenOperation::RESET_PIN, insertUsbKey(), map);
        QVERIFY(screen && screen->isPrepared());
        auto *newPin = qobject_cast<NewPasswordWidget *>(screen->inputFieldWidgets()[0]);
        QVERIFY(newPin);
        QCOMPARE(newPin->field()->minLength.value_or(-1), minimum);
        type(screen->inputFieldWidgets()[1], u"12345678"_s);
        type(newPin, u"1234567"_s);
        QCOMPARE(screen->isConfirmable(), minimum <= 7);
    }

    // The engine fails while the screen prepares the operation (opening, naming the inputs, reading the
    // configuration for the minimum length): the engine's message, the engine closed once right after the
    // failing call, the failure logged with its stack trace, and the screen closed once the user has read
    // the message; nothing is run.
    void preparationFails_data()
    {
        QTest::addColumn<QStringList>("at");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("calls"); // the engine's calls from the first one on
        QTest::newRow("getApi") << QStringList{u"getUnprovisionedApi"_s, u"getProvisionedApi"_s} << 610001
                                << QStringList{u"closeApi"_s};
        QTest::newRow("getTokenDataFields") << QStringList{u"getTokenDataFields"_s} << 640005
                                            << QStringList{u"getTokenDataFields"_s, u"closeApi"_s};
        QTest::newRow("getEncodedConfig")
            << QStringList{u"getEncodedConfig"_s} << 611001
            << QStringList{u"getTokenDataFields"_s, u"getEncodedConfig"_s, u"closeApi"_s};
    }

    void preparationFails()
    {
        QFETCH(QStringList, at);
        QFETCH(int, code);
        QFETCH(QStringList, calls);
        Json errors = Json::array();
        for (const QString &entryPoint : at)
            errors.push_back({{"at", entryPoint.toStdString()}, {"code", code}});
        SimEngine::useScenario(Json{{"errors", errors}});
        const Token key = insertUsbKey();
        const LogCapture log;
        QVERIFY(open(TokenOperation::CHANGE_PIN, key));
        QCOMPARE(closeDialog(), KYVErrors::of().getTitle(code));
        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(!_outcome->has_value());
        const QStringList journal = SimEngine::journalCalls();
        QCOMPARE(journal.mid(1), calls);
        QVERIFY(journal.first() == u"getUnprovisionedApi" || journal.first() == u"getProvisionedApi");
        const QString record = u"[TokenOperationScreen] SDK error: "_s;
        QCOMPARE(log.records(u"ERROR"_s).filter(record).size(), 1);
        QVERIFY(log.hasStackTraceAfter(record));
        QVERIFY(activities().isEmpty());
    }

    // Inputs the screen cannot show as the two secrets end in the unknown-error message; the screen
    // closes after it.
    void oneInputFromTheEngine()
    {
        auto fake = std::make_shared<FakeEngineTransport>();
        fake->answers[u"getTokenDataFields"_s] =
            uR"({"success": true, "tokenDataFieldList": [{"type": "_password_", "name": "pin"}]})"_s;
        KyvSdk::instance().setTransport(fake);
        TokenOperationScreen *screen =
            open(TokenOperation::CHANGE_PIN, Token(u"k1"_s, TokenType::TT_20000001, u"K"_s));
        QVERIFY(screen);
        QVERIFY(!screen->isPrepared());
        QCOMPARE(closeDialog(), KYVErrors::of().getTitle(799999));
        QTRY_VERIFY(_outcome.has_value());
    }

    // Confirm with an empty old PIN marks it and gives it the focus; the engine is not asked.
    void confirmWithAnEmptyEntry()
    {
        TokenOperationScreen *screen = open(TokenOperation::CHANGE_PIN, insertUsbKey());
        QVERIFY(screen && screen->isPrepared());
        type(screen->inputFieldWidgets()[1], u"24681357"_s);
        QVERIFY(!screen->isConfirmable());
        QVERIFY(screen->confirmButton()->isFaded());
        screen->confirmButton()->click();
        QCOMPARE(screen->inputFieldWidgets()[0]->defectiveMessageText(), u"Invalid Input!"_s);
        QCOMPARE(QApplication::focusWidget(), screen->inputFieldWidgets()[0]->focusNode());
        QVERIFY(!SimEngine::journalCalls().contains(u"callOperation"_s));
    }

    // A Soft-Token Plus key's new PIN has no strength bar; other keys' have one.
    void strengthBar_data()
    {
        QTest::addColumn<TokenType>("type");
        QTest::addColumn<bool>("bar");
        QTest::newRow("Soft-Token Plus") << TokenType::TT_70000002 << false;
        QTest::newRow("USB key") << TokenType::TT_20000001 << true;
    }

    void strengthBar()
    {
        QFETCH(TokenType, type);
        QFETCH(bool, bar);
        auto fake = std::make_shared<FakeEngineTransport>();
        fake->answers[u"getTokenDataFields"_s] =
            uR"({"success": true, "tokenDataFieldList": [{"type": "_password_", "name": "oldPin"}, {"type": "_password_", "name": "newPin"}]})"_s;
        KyvSdk::instance().setTransport(fake);
        TokenOperationScreen *screen = open(TokenOperation::CHANGE_PIN, Token(u"k1"_s, type, u"K"_s));
        QVERIFY(screen && screen->isPrepared());
        auto *newPin = qobject_cast<NewPasswordWidget *>(screen->inputFieldWidgets()[1]);
        QVERIFY(newPin);
        QCOMPARE(newPin->strengthIndicator() != nullptr, bar);
    }
};

KYV_TEST_MAIN(TestTokenOperationScreen)
#include "test_token_operation_screen.moc"
