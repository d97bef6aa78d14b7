// The proxy screens: the Linux switch and the radio rows of the other platforms store the mode at once;
// the manual proxy form shows the stored values without storing them again, stores every change as typed
// (the password in the keyring only), comes and goes with the mode and is loaded anew when it comes back.

#include "platform/credential_store.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/secret_service.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/proxy/default_proxy_screen.h"
#include "ui/screens/settings/proxy/linux_proxy_screen.h"
#include "ui/screens/settings/proxy/manual_proxy_widget.h"
#include "ui/screens/settings/proxy/proxy_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/radio_row.h"
#include "utils/app_localizations.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ProxyMode)

namespace {

const QString passwordKey = QString::fromLatin1(ProxySettings::keyProxyPassword);

QSettings &preferences()
{
    return SettingsHelper::loadSharedPreferences();
}

// A stored text; null when absent.
QString stored(const char *key)
{
    return SettingsHelper::readString(preferences(), QString::fromLatin1(key)).value_or(QString());
}

void store(const char *key, const QVariant &value)
{
    QVERIFY(SettingsHelper::store(preferences(), QString::fromLatin1(key), value));
}

// Visible controls that Tab reaches but that have no accessible name or no object name.
QStringList unnamedControls(const QWidget *page)
{
    QStringList unnamed;
    for (const QWidget *child : page->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(page) || !(child->focusPolicy() & Qt::TabFocus))
            continue;
        if (child->accessibleName().isEmpty() || child->objectName().isEmpty())
            unnamed << QString::fromLatin1(child->metaObject()->className()) + u" "_s + child->objectName();
    }
    return unnamed;
}

} // namespace

class TestProxyScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    ScreenOutcome _outcome;

    // Opens the proxy page and waits for the platform's screen.
    ProxyModeScreen *openProxyScreen()
    {
        auto *screen = new ProxyScreen(false);
        pushScreen(_window->navigator(), screen, _outcome);
        QPointer<ProxyScreen> shown(screen);
        if (!QTest::qWaitFor([&] { return shown && shown->isVisible() && shown->proxyModeScreen(); }))
            return nullptr;
        return shown->proxyModeScreen();
    }

    // The form of `screen` once its stored values are shown.
    static ManualProxyWidget *loadedForm(const ProxyModeScreen *screen)
    {
        ManualProxyWidget *form = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            form = screen->manualProxyWidget();
            return form && form->isLoaded() && form->isVisible();
        });
        return loaded ? form : nullptr;
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        CredentialStore::setServiceNameForTesting(u"Orvalis test proxy screens"_s);
    }

    void init()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        QSettings &settings = preferences();
        settings.clear();
        SettingsHelper::commit(settings);
        // The keyring is shared by the tests of a session: start without a stored password.
        if (secretServiceAvailable())
            QVERIFY(awaitTask(CredentialStore::remove(passwordKey)));
        QVERIFY(showTestWindow(_window, QSize(MainWindow::defaultWidth, MainWindow::defaultHeight)));
    }

    void cleanup()
    {
        closeTestWindow(_window);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // On exactly for MANUAL; the switch's new position is stored, also over a stored SYSTEM (which Linux
    // cannot choose and which shows as off).
    void linuxSwitch_data()
    {
        QTest::addColumn<QString>("storedMode"); // null: none stored
        QTest::addColumn<bool>("shownOn");
        QTest::newRow("nothing stored") << QString() << false;
        QTest::newRow("NONE") << u"NONE"_s << false;
        QTest::newRow("SYSTEM") << u"SYSTEM"_s << false;
        QTest::newRow("MANUAL") << u"MANUAL"_s << true;
    }

    void linuxSwitch()
    {
        QFETCH(QString, storedMode);
        QFETCH(bool, shownOn);
        if (!storedMode.isNull())
            store(ProxySettings::keyProxyMode, storedMode);

        auto *screen = qobject_cast<LinuxProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        KyvSwitch *toggle = screen->useProxySwitch();
        // The keyboard starts on the switch.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(toggle));
        QCOMPARE(toggle->accessibleName(), u"Use a proxy server"_s);
        QCOMPARE(toggle->isChecked(), shownOn);
        QCOMPARE(screen->manualProxyWidget() != nullptr, shownOn);
        QVERIFY(!screen->findChild<RadioRow *>());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->isChecked(), !shownOn);
        QCOMPARE(stored(ProxySettings::keyProxyMode), shownOn ? u"NONE"_s : u"MANUAL"_s);
        QCOMPARE(screen->manualProxyWidget() != nullptr, !shownOn);

        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(stored(ProxySettings::keyProxyMode), shownOn ? u"MANUAL"_s : u"NONE"_s);
        QCOMPARE(screen->manualProxyWidget() != nullptr, shownOn);
    }

    // Windows: the three rows, the platform's default selected; a click or the keyboard selects and stores.
    void defaultRadioRows()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Windows);
        auto *screen = qobject_cast<DefaultProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        QCOMPARE(screen->heading()->text(), u"Proxy"_s);
        RadioRow *none = screen->radioRow(ProxyMode::NONE);
        RadioRow *system = screen->radioRow(ProxyMode::SYSTEM);
        RadioRow *manual = screen->radioRow(ProxyMode::MANUAL);
        QCOMPARE(none->accessibleName(), u"No proxy"_s);
        QCOMPARE(system->accessibleName(), u"Use system proxy settings"_s);
        QCOMPARE(manual->accessibleName(), u"Manual proxy configuration"_s);
        QVERIFY(system->isChecked());
        // The keyboard starts on the selected row.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(system));
        QVERIFY(!screen->manualProxyWidget());
        // Opening stores nothing.
        QVERIFY(stored(ProxySettings::keyProxyMode).isNull());

        QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(manual->width() - 10, manual->height() / 2));
        QVERIFY(manual->isChecked());
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"MANUAL"_s);
        QVERIFY(loadedForm(screen));
        QTest::mouseClick(none, Qt::LeftButton);
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"NONE"_s);
        QVERIFY(!screen->manualProxyWidget());

        // Tab from the back arrow reaches the rows; the arrows move the selection along.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        for (int i = 0; i < 4 && !qobject_cast<RadioRow *>(focused); ++i) {
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
        }
        QCOMPARE(focused, none);
        QTest::keyClick(focused, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), system);
        QVERIFY(system->isChecked());
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"SYSTEM"_s);
        QTest::keyClick(system, Qt::Key_Down);
        QVERIFY(manual->isChecked());
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"MANUAL"_s);
        QVERIFY(loadedForm(screen));
        QTest::keyClick(manual, Qt::Key_Up);
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"SYSTEM"_s);
        QVERIFY(!screen->manualProxyWidget());

        // Space selects the row that has the focus.
        none->setFocus(Qt::TabFocusReason);
        QTest::keyClick(none, Qt::Key_Space);
        QVERIFY(none->isChecked());
        QCOMPARE(stored(ProxySettings::keyProxyMode), u"NONE"_s);
    }

    // Filling the form in stores nothing; every change afterwards is stored at once, as typed.
    void writeThrough()
    {
        store(ProxySettings::keyProxyMode, u"MANUAL"_s);
        const ProxyModeScreen *screen = openProxyScreen();
        QVERIFY(screen);
        ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        QCOMPARE(preferences().allKeys(), QStringList{u"proxyMode"_s});
        if (secretServiceAvailable())
            QCOMPARE(awaitTask(CredentialStore::read(passwordKey)), std::nullopt);
        QVERIFY(!form->credentialsRow()->isVisible());
        QVERIFY(!form->isAuthenticationEnabled());

        const LogCapture log;
        QTest::keyClicks(form->addressField(), u"http://proxy.corp"_s);
        QCOMPARE(stored(ProxySettings::keyProxyAddress), u"http://proxy.corp"_s);
        // No validation: a port that is no number is stored too.
        QTest::keyClicks(form->portField(), u"80a"_s);
        QCOMPARE(stored(ProxySettings::keyProxyPort), u"80a"_s);
        QTest::keyClick(form->portField(), Qt::Key_Backspace);
        QCOMPARE(stored(ProxySettings::keyProxyPort), u"80"_s);
        form->portField()->selectAll();
        QTest::keyClick(form->portField(), Qt::Key_Backspace);
        QCOMPARE(stored(ProxySettings::keyProxyPort), u""_s);
        QTest::keyClicks(form->noproxyField(), u"localhost, .intra"_s);
        QCOMPARE(stored(ProxySettings::keyNoproxy), u"localhost, .intra"_s);

        // Authentication shows the user name and the password.
        QTest::mouseClick(form->authenticationSwitch(), Qt::LeftButton);
        QVERIFY(form->isAuthenticationEnabled());
        QVERIFY(form->credentialsRow()->isVisible());
        QCOMPARE(
            preferences().value(QString::fromLatin1(ProxySettings::keyEnableProxyAuthentication)).toBool(),
            true);
        QTest::keyClicks(form->usernameField(), u"anna"_s);
        QCOMPARE(stored(ProxySettings::keyProxyUsername), u"anna"_s);
        QCOMPARE(form->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(form->passwordField()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), 0x2022);
        if (secretServiceAvailable()) {
            QTest::keyClicks(form->passwordField(), u"s3cr3t-pw"_s);
            QTRY_COMPARE(awaitTask(CredentialStore::read(passwordKey)),
                         std::optional<QString>(u"s3cr3t-pw"_s));
            QVERIFY(!preferences().contains(passwordKey));
            QVERIFY(!readTextFile(preferences().fileName()).contains(u"s3cr3t"_s));
        }

        QTest::mouseClick(form->authenticationSwitch(), Qt::LeftButton);
        QVERIFY(!form->credentialsRow()->isVisible());
        QCOMPARE(
            preferences().value(QString::fromLatin1(ProxySettings::keyEnableProxyAuthentication)).toBool(),
            false);
        QCOMPARE(stored(ProxySettings::keyProxyUsername), u"anna"_s);
        // Nothing typed reaches the log.
        const QString logged = log.text();
        QVERIFY(!logged.contains(u"s3cr3t"_s));
        QVERIFY(!logged.contains(u"anna"_s));
        QVERIFY(!logged.contains(u"proxy.corp"_s));
    }

    // A change the store cannot keep (here: a preferences file past the largest file this process may
    // write, as on a full disk) is said below the fields until a later change of that field is kept; the
    // store keeps what was saved before.
    void formShowsWhatWasNotSaved()
    {
        store(ProxySettings::keyProxyMode, u"MANUAL"_s);
        store("encodedConfig", QString(3000, u'c'));
        const ProxyModeScreen *screen = openProxyScreen();
        QVERIFY(screen);
        ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        QTest::keyClicks(form->addressField(), u"http://a"_s);
        QVERIFY(!form->notSavedMessage()->isVisible());

        {
            const FileSizeLimit limit(2000);
            QTest::keyClicks(form->addressField(), u"bc"_s);
            QTRY_VERIFY(form->notSavedMessage()->isVisible());
            QTest::keyClicks(form->portField(), u"3128"_s);
        }
        QCOMPARE(stored(ProxySettings::keyProxyAddress), u"http://a"_s);
        QCOMPARE(form->notSavedMessage()->text(), AppLocalizations::of().proxy_settings_not_saved());
        QVERIFY(!form->passwordNotStoredMessage()->isVisible());

        // The address is kept now, the port not yet: the message stays until the port is kept too.
        QTest::keyClick(form->addressField(), Qt::Key_Backspace);
        QCOMPARE(stored(ProxySettings::keyProxyAddress), u"http://ab"_s);
        QVERIFY(form->notSavedMessage()->isVisible());
        QTest::keyClick(form->portField(), Qt::Key_Backspace);
        QCOMPARE(stored(ProxySettings::keyProxyPort), u"312"_s);
        QTRY_VERIFY(!form->notSavedMessage()->isVisible());
    }

    // A mode the store cannot keep is taken back, with the form it brought, and a dialog says why.
    void modeNotStored()
    {
        store("encodedConfig", QString(3000, u'c'));
        auto *screen = qobject_cast<LinuxProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        QSignalSpy notStored(screen, &ProxyModeScreen::proxyModeNotStored);
        KyvDialog *dialog = nullptr;
        {
            const FileSizeLimit limit(2000);
            QTest::mouseClick(screen->useProxySwitch(), Qt::LeftButton);
            QTRY_VERIFY((dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible());
        }
        QCOMPARE(dialog->titleLabel()->text(), u"Setting not saved"_s);
        QVERIFY(!screen->useProxySwitch()->isChecked());
        QCOMPARE(screen->proxyMode(), ProxyMode::NONE);
        QVERIFY(!screen->manualProxyWidget());
        QCOMPARE(stored(ProxySettings::keyProxyMode), QString());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_COMPARE(notStored.size(), 1);
        QCOMPARE(notStored.first().first().value<ProxyMode>(), ProxyMode::MANUAL);
    }

    // Without a keyring (the test run with an unreachable session bus), a password typed is stored
    // nowhere, and the form says so.
    void passwordWithoutKeyring()
    {
        if (secretServiceAvailable())
            QSKIP("The keyring can be reached; ui_test_proxy_screens_without_keyring runs this without one");
        store(ProxySettings::keyProxyMode, u"MANUAL"_s);
        store(ProxySettings::keyEnableProxyAuthentication, true);
        const ProxyModeScreen *screen = openProxyScreen();
        QVERIFY(screen);
        ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        QVERIFY(!form->passwordNotStoredMessage()->isVisible());
        QTest::keyClicks(form->passwordField(), u"s3cr3t"_s);
        QTRY_VERIFY(form->passwordNotStoredMessage()->isVisible());
        QVERIFY(!form->notSavedMessage()->isVisible());
        QCOMPARE(form->passwordNotStoredMessage()->accessibleName(),
                 AppLocalizations::of().proxy_password_not_stored());
        QVERIFY(!readTextFile(preferences().fileName()).contains(u"s3cr3t"_s));
        QCOMPARE(awaitTask(ProxySettings::loadProxyPassword()), std::nullopt);
    }

    // The stored values are shown; the form goes with the mode and, when it returns, shows what is stored
    // then.
    void formFollowsTheMode()
    {
        store(ProxySettings::keyProxyMode, u"MANUAL"_s);
        store(ProxySettings::keyProxyAddress, u"http://proxy.corp"_s);
        store(ProxySettings::keyProxyPort, u"3128"_s);
        store(ProxySettings::keyNoproxy, u"localhost"_s);
        store(ProxySettings::keyEnableProxyAuthentication, true);
        store(ProxySettings::keyProxyUsername, u"anna"_s);
        if (secretServiceAvailable())
            QVERIFY(awaitTask(CredentialStore::write(passwordKey, u"s3cr3t-pw"_s)));
        auto *screen = qobject_cast<LinuxProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        QCOMPARE(form->addressField()->text(), u"http://proxy.corp"_s);
        QCOMPARE(form->portField()->text(), u"3128"_s);
        QCOMPARE(form->noproxyField()->toPlainText(), u"localhost"_s);
        QVERIFY(form->authenticationSwitch()->isChecked());
        QVERIFY(form->credentialsRow()->isVisible());
        QCOMPARE(form->usernameField()->text(), u"anna"_s);
        if (secretServiceAvailable())
            QCOMPARE(form->passwordField()->text(), u"s3cr3t-pw"_s);
        QCOMPARE(unnamedControls(screen).join(u","_s), QString());

        // Off: the form goes. Another process changes the address meanwhile.
        QTest::mouseClick(screen->useProxySwitch(), Qt::LeftButton);
        QVERIFY(!screen->manualProxyWidget());
        store(ProxySettings::keyProxyAddress, u"http://other.corp"_s);
        QTest::mouseClick(screen->useProxySwitch(), Qt::LeftButton);
        form = loadedForm(screen);
        QVERIFY(form);
        QCOMPARE(form->addressField()->text(), u"http://other.corp"_s);
        QCOMPARE(form->usernameField()->text(), u"anna"_s);
    }

    // The address and port fields take 45 % and 40 % of the window's width, the user name and the
    // password 42.5 % each, also after the window changed its size.
    void fieldWidths()
    {
        store(ProxySettings::keyProxyMode, u"MANUAL"_s);
        store(ProxySettings::keyEnableProxyAuthentication, true);
        const ProxyModeScreen *screen = openProxyScreen();
        QVERIFY(screen);
        const ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        for (const int width : {MainWindow::defaultWidth, 800}) {
            _window->resize(width, MainWindow::defaultHeight);
            QTRY_COMPARE(form->addressField()->parentWidget()->width(), qRound(width * 0.45));
            QCOMPARE(form->portField()->parentWidget()->width(), qRound(width * 0.40));
            QCOMPARE(form->usernameField()->parentWidget()->width(), qRound(width * 0.425));
            QCOMPARE(form->passwordField()->parentWidget()->width(), qRound(width * 0.425));
            // The port and the password end at the form's right edge.
            QCOMPARE(form->portField()->parentWidget()->geometry().right(),
                     form->portField()->parentWidget()->parentWidget()->width() - 1);
        }
    }

    // On Windows: choosing the manual proxy, typing an address and leaving the page keeps both;
    // reopening shows them.
    void manualProxyKeptAfterLeaving()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Windows);
        auto *screen = qobject_cast<DefaultProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        QTest::mouseClick(screen->radioRow(ProxyMode::MANUAL), Qt::LeftButton);
        ManualProxyWidget *form = loadedForm(screen);
        QVERIFY(form);
        QTest::keyClicks(form->addressField(), u"http://proxy.corp"_s);
        QCOMPARE(unnamedControls(screen).join(u","_s), QString());
        QVERIFY(_window->navigator()->back());
        QTRY_VERIFY(_outcome.has_value());

        QCOMPARE(stored(ProxySettings::keyProxyMode), u"MANUAL"_s);
        screen = qobject_cast<DefaultProxyScreen *>(openProxyScreen());
        QVERIFY(screen);
        QVERIFY(screen->radioRow(ProxyMode::MANUAL)->isChecked());
        form = loadedForm(screen);
        QVERIFY(form);
        QCOMPARE(form->addressField()->text(), u"http://proxy.corp"_s);
    }
};

KYV_TEST_MAIN(TestProxyScreens)
#include "test_proxy_screens.moc"
