// The settings menu and its switch pages: the rows per platform, each row opening its page with the
// keyboard and the page's back action returning to the menu, the menu's back action going home, and the
// two switches: their defaults, read when the page opens (off and ignoring the user until then), stored
// at once and kept.

#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/file_size_limit.h"
#include "support/home_window.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/accessibility_screen.h"
#include "ui/screens/settings/advanced_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/title_bar.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;

Q_DECLARE_METATYPE(KyvClient::Platform)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
std::optional<bool> stored(const char *key)
{
    return SettingsHelper::readBool(SettingsHelper::loadSharedPreferences(), QString::fromLatin1(key));
}

void store(const char *key, std::optional<bool> value)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    if (value)
        settings.setValue(QString::fromLatin1(key), *value);
    else
        settings.remove(QString::fromLatin1(key));
    QVERIFY(SettingsHelper::commit(settings));
}

QString titleOf(QWidget *page)
{
    const auto *frame = page ? page->findChild<PageFrame *>() : nullptr;
    return frame ? frame->titleBar()->title() : QString();
}
} // namespace

class TestSettingsScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    ScreenOutcome _outcome;

    SettingsScreen *openSettings()
    {
        auto *screen = new SettingsScreen(nullptr);
        pushScreen(_window->navigator(), screen, _outcome);
        return screen;
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void init()
    {
        KyvClient::simulatePlatformForTesting(P::Linux);
        _window = std::make_unique<MainWindow>();
        _window->setRootWidget(new QWidget);
        _window->resize(480, 800);
        _window->show();
        _window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
    }

    void cleanup()
    {
        closeTestWindow(_window);
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    void menuRows_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<QStringList>("rows");
        const QStringList four{u"Proxy"_s, u"Advanced"_s, u"Support"_s, u"Information"_s};
        QTest::newRow("Linux") << P::Linux << four;
        QTest::newRow("Windows") << P::Windows << four;
        QTest::newRow("iOS") << P::IOS << four;
        QTest::newRow("Android") << P::Android
                                 << QStringList{u"Proxy"_s, u"Accessibility"_s, u"Advanced"_s, u"Support"_s,
                                                u"Information"_s};
    }

    void menuRows()
    {
        QFETCH(P, platform);
        QFETCH(QStringList, rows);
        KyvClient::simulatePlatformForTesting(platform);
        SettingsScreen *screen = openSettings();
        QStringList shown;
        for (MenuRow *row : screen->rows()) {
            shown << row->text();
            QCOMPARE(row->accessibleName(), row->text());
            QVERIFY(row->focusPolicy() & Qt::TabFocus);
        }
        QCOMPARE(shown, rows);
        QCOMPARE(titleOf(screen), u"Settings"_s);
    }

    // On Android, so that every row is there: Down the list with Tab, Enter opens the row's page, Escape
    // comes back to the menu with the focus on that row.
    void rowsOpenTheirPages_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page"); // the page's object name
        QTest::addColumn<QString>("title");
        QTest::newRow("proxy") << 0 << u"proxyScreen"_s << u"Proxy"_s;
        QTest::newRow("accessibility") << 1 << u"accessibilityScreen"_s << u"Accessibility"_s;
        QTest::newRow("advanced") << 2 << u"advancedScreen"_s << u"Advanced"_s;
        QTest::newRow("support") << 3 << u"supportScreen"_s << u"Support"_s;
        QTest::newRow("information") << 4 << u"informationScreen"_s << u"Information"_s;
    }

    void rowsOpenTheirPages()
    {
        QFETCH(int, row);
        QFETCH(QString, page);
        QFETCH(QString, title);
        KyvClient::simulatePlatformForTesting(P::Android);
        SettingsScreen *screen = openSettings();
        QTRY_COMPARE(QApplication::focusWidget(), screen->rows().first());
        for (int i = 0; i < row; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        MenuRow *chosen = screen->rows().at(row);
        QCOMPARE(QApplication::focusWidget(), chosen);
        QTest::keyClick(chosen, Qt::Key_Return);
        QWidget *opened = nullptr;
        QTRY_VERIFY((opened = _window->navigator()->currentPage()) != screen);
        QCOMPARE(opened->objectName(), page);
        QCOMPARE(titleOf(opened), title);
        QCOMPARE(opened->findChild<TitleBar *>()->leading(), TitleBar::Leading::Back);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(_window->navigator()->currentPage(), screen);
        QTRY_COMPARE(QApplication::focusWidget(), chosen);
        QVERIFY(!_outcome);
    }

    // The switch shows the setting once read: the screen capture the opposite of the stored protection,
    // off on a fresh installation; the connectivity check as stored, on on a fresh installation. Until
    // then it shows off and a click does nothing. A click stores the new value at once and shows it; the
    // page opened again shows it too.
    void switches_data()
    {
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<std::optional<bool>>("before");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("storedAfterClick");
        const std::optional<bool> absent;
        QTest::newRow("screen capture, fresh") << true << absent << false << false;
        QTest::newRow("screen capture, allowed") << true << std::optional<bool>(false) << true << true;
        QTest::newRow("connectivity check, fresh") << false << absent << true << false;
        QTest::newRow("connectivity check, off") << false << std::optional<bool>(false) << false << true;
    }

    void switches()
    {
        QFETCH(bool, accessibility);
        QFETCH(std::optional<bool>, before);
        QFETCH(bool, shown);
        QFETCH(bool, storedAfterClick);
        KyvClient::simulatePlatformForTesting(P::Android);
        const char *key = accessibility ? AppSettings::keySecureScreen : AppSettings::keyConnectivityCheck;
        store(key, before);
        const auto open = [&]() -> SettingSwitchScreen * {
            SettingSwitchScreen *page = accessibility
                                            ? static_cast<SettingSwitchScreen *>(new AccessibilityScreen)
                                            : new AdvancedScreen;
            pushScreen(_window->navigator(), page, _outcome);
            return page;
        };

        SettingSwitchScreen *page = open();
        KyvSwitch *toggle = page->switchButton();
        QCOMPARE(toggle->accessibleName(), accessibility ? u"Screen Capture"_s : u"Connectivity check"_s);
        QVERIFY(page->isLoading());
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTest::mouseClick(page->switchRow(), Qt::LeftButton, {},
                          page->switchRow()->label()->geometry().center());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(stored(key), before);

        QTRY_VERIFY(!page->isLoading());
        QVERIFY(toggle->isEnabled());
        QCOMPARE(toggle->isChecked(), shown);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QTRY_COMPARE(toggle->isChecked(), !shown);
        QCOMPARE(page->value(), !shown);
        QCOMPARE(stored(key), std::optional<bool>(storedAfterClick));
        QVERIFY(toggle->hasFocus());

        QTest::keyClick(toggle, Qt::Key_Escape);
        QTRY_VERIFY(_outcome.has_value());
        page = open();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->switchButton()->isChecked(), !shown);
    }

    // A value the store cannot keep (here: a preferences file past the largest file this process may
    // write, as on a full disk) leaves the switch as it was, and a dialog says why; the store keeps the old
    // value.
    void switchShowsAFailedSave_data()
    {
        QTest::addColumn<bool>("accessibility");
        QTest::newRow("screen capture") << true;
        QTest::newRow("connectivity check") << false;
    }

    void switchShowsAFailedSave()
    {
        QFETCH(bool, accessibility);
        const char *key = accessibility ? AppSettings::keySecureScreen : AppSettings::keyConnectivityCheck;
        store(key, std::nullopt);
        QVERIFY(awaitTask(AppSettings::saveEncodedConfig(QString(3000, u'c'))));
        SettingSwitchScreen *page =
            accessibility ? static_cast<SettingSwitchScreen *>(new AccessibilityScreen) : new AdvancedScreen;
        pushScreen(_window->navigator(), page, _outcome);
        QTRY_VERIFY(!page->isLoading());
        KyvSwitch *toggle = page->switchButton();
        const bool shown = toggle->isChecked();
        QSignalSpy notStored(page, &SettingSwitchScreen::notStored);

        KyvDialog *dialog = nullptr;
        {
            const FileSizeLimit limit(2000);
            toggle->setFocus(Qt::TabFocusReason);
            QTest::keyClick(toggle, Qt::Key_Space);
            QTRY_VERIFY((dialog = _window->findChild<KyvDialog *>()) && dialog->isVisible());
        }
        QCOMPARE(dialog->titleLabel()->text(), u"Setting not saved"_s);
        QVERIFY(dialog->messageLabel()->text().startsWith(u"The setting could not be saved"_s));
        QCOMPARE(toggle->isChecked(), shown);
        QVERIFY(notStored.isEmpty());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_COMPARE(notStored.size(), 1);
        QCOMPARE(toggle->isChecked(), shown);
        QCOMPARE(page->value(), shown);
        QCOMPARE(stored(key), std::nullopt);
    }

    // The menu's back action goes home through the drawer; a page's back action only back to the menu.
    void backGoesHome()
    {
        _window.reset();
        HomeWindow w;
        w.goTo(MaterialDrawer::Target::SettingsScreen);
        SettingsScreen *settings = nullptr;
        QTRY_VERIFY((settings = qobject_cast<SettingsScreen *>(w.navigator()->currentPage())));
        QCOMPARE(settings->drawer(), w.drawer());
        settings->rows().at(1)->click();
        QTRY_VERIFY(qobject_cast<AdvancedScreen *>(w.navigator()->currentPage()));
        QVERIFY(w.navigator()->back());
        QTRY_COMPARE(w.navigator()->currentPage(), settings);
        QCOMPARE(w.drawer()->currentScreen(), MaterialDrawer::Target::SettingsScreen);
        QVERIFY(w.navigator()->back());
        QTRY_COMPARE(w.navigator()->currentPage(), w.home);
        QCOMPARE(w.drawer()->currentScreen(), MaterialDrawer::Target::HomeScreen);
        QVERIFY(w.navigator()->routes().isEmpty());
    }
};

KYV_TEST_MAIN(TestSettingsScreens)
#include "test_settings_screens.moc"
