// A change of the user's language while the client runs: the shown screens (the home window on a desktop
// and on a phone, with its drawer; a settings page and the menu below it) and a shown failure dialog read
// their texts again in the new language, and so do the toolkit's own texts (the context menu of a
// selectable text). Without Qt's translations the client's own texts still change and Qt's stay English,
// which the log says.

#include "model/exceptions/kyv_sdk_exception.h"
#include "platform/kyv_client.h"
#include "platform/system_languages.h"
#include "support/home_window.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/advanced_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/drawer/custom_drawer_button.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/selectable_text.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/title_bar.h"
#include "utils/active_language.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;
using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
// What the user picks in the system's settings.
void chooseLanguages(const QStringList &languages)
{
    SystemLanguages::current().setPreferredLanguages(languages);
}

const QStringList english{u"en-GB"_s};
const QStringList german{u"de-CH"_s, u"en-US"_s};

// The texts of the context menu's entries, without their shortcut marks and keys.
QStringList contextMenuTexts(SelectableText *text)
{
    QWidget *viewport = text->editor()->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QMenu *menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }))
        return {};
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0).remove(u'&');
    menu->close();
    if (!QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }))
        return {};
    return texts;
}

// A selectable text in a window of its own.
std::unique_ptr<SelectableText> shownText(const QString &content)
{
    auto text = std::make_unique<SelectableText>(content, TextStyle(), false);
    text->resize(300, 80);
    text->show();
    return QTest::qWaitForWindowExposed(text.get()) ? std::move(text) : nullptr;
}
} // namespace

class TestLanguageChange : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // What the pushed screens close with; they close with the window, after the test function.
    ScreenOutcome _outcome;
    ScreenOutcome _pageOutcome;

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        chooseLanguages(english);
        ActiveLanguage::follow();
        QCOMPARE(AppLocalizations::of().language(), AppLocalizations::Language::English);
    }

    void cleanup()
    {
        closeTestWindow(_window);
        chooseLanguages(english);
        ActiveLanguage::setToolkitTranslationsFolderForTesting(QString());
        ActiveLanguage::apply(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    void homeWindow_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<QString>("textName"); // a label of the home page
        QTest::addColumn<QString>("englishText");
        QTest::addColumn<QString>("germanText");
        const AppLocalizations de(QLocale(QLocale::German));
        QTest::newRow("desktop") << P::Linux << u"homeHint"_s
                                 << u"Please select an action from the menu or start a transaction via your "
                                    u"browser."_s
                                 << de.desktop_home_info();
        QTest::newRow("phone") << P::Android << u"homeQrCodeInformation"_s
                               << AppLocalizations(QLocale(QLocale::English)).qr_code_information_text()
                               << de.qr_code_information_text();
    }
    void homeWindow()
    {
        QFETCH(P, platform);
        QFETCH(QString, textName);
        QFETCH(QString, englishText);
        QFETCH(QString, germanText);
        QVERIFY(englishText != germanText);
        KyvClient::simulatePlatformForTesting(platform);
        HomeWindow home;
        QVERIFY(QTest::qWaitForWindowExposed(&home.window));
        auto *text = home.homePage()->findChild<QLabel *>(textName);
        QVERIFY(text);
        QCOMPARE(text->text(), englishText);
        home.drawer()->openIn(home.homePage(), nullptr);
        CustomDrawerButton *settings = home.entry(u"drawerSettings"_s);
        QVERIFY(settings);
        QCOMPARE(settings->text(), u"Settings"_s);
        auto *menuButton = home.homePage()->findChild<KyvIconButton *>(u"titleBarMenuButton"_s);
        QVERIFY(menuButton);
        QCOMPARE(menuButton->accessibleName(), u"Open navigation menu"_s);

        chooseLanguages(german);
        QTRY_COMPARE(text->text(), germanText);
        QTRY_COMPARE(settings->text(), u"Einstellungen"_s);
        QCOMPARE(settings->accessibleName(), u"Einstellungen"_s);
        QCOMPARE(menuButton->accessibleName(), u"Navigationsmenü öffnen"_s);

        chooseLanguages(english);
        QTRY_COMPARE(text->text(), englishText);
        QTRY_COMPARE(settings->text(), u"Settings"_s);
    }

    void settingsPages()
    {
        QVERIFY(showTestWindow(_window));
        auto *menu = new SettingsScreen(nullptr);
        pushScreen(_window->navigator(), menu, _outcome);
        auto *advanced = new AdvancedScreen(false);
        pushScreen(_window->navigator(), advanced, _pageOutcome);
        QVERIFY(waitForTopRoute<AdvancedScreen>(_window->navigator()));
        auto *row = advanced->findChild<SwitchRow *>();
        QVERIFY(row);
        const auto menuTexts = [menu] {
            QStringList texts{menu->frame()->titleBar()->title()};
            for (const MenuRow *entry : menu->rows())
                texts << entry->text();
            return texts;
        };
        QCOMPARE(advanced->frame()->titleBar()->title(), u"Advanced"_s);
        QCOMPARE(row->label()->text(), u"Connectivity check"_s);
        QCOMPARE(menuTexts(),
                 (QStringList{u"Settings"_s, u"Proxy"_s, u"Advanced"_s, u"Support"_s, u"Information"_s}));

        chooseLanguages(german);
        QTRY_COMPARE(advanced->frame()->titleBar()->title(), u"Erweitert"_s);
        QCOMPARE(advanced->accessibleName(), u"Erweitert"_s);
        QCOMPARE(row->label()->text(), u"Verbindungsprüfung"_s);
        QCOMPARE(row->switchButton()->accessibleName(), u"Verbindungsprüfung"_s);
        // The menu below the page, hidden meanwhile, reads its texts again too.
        QTRY_COMPARE(menuTexts(), (QStringList{u"Einstellungen"_s, u"Proxy"_s, u"Erweitert"_s, u"Support"_s,
                                               u"Informationen"_s}));
    }

    void failureDialog()
    {
        QVERIFY(showTestWindow(_window));
        const KyvSdkException failure(ResponseError::fromMap(Json{{"errorCode", 630000}}), u"Nordbank"_s);
        bool closed = false;
        [](MainWindow *window, KyvSdkException shown, bool &done) -> QCoro::Task<void> {
            co_await KyvDialog::showAndWait(window->navigator(), ErrorTexts::errorTitle(shown),
                                            ErrorTexts::errorMessage(shown), false);
            done = true;
        }(_window.get(), failure, closed);
        auto *dialog = waitForTopRoute<KyvDialog>(_window->navigator());
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"No connection to the service Nordbank"_s);
        QVERIFY(dialog->messageLabel()->text().startsWith(u"Please check the internet connection"_s));
        QVERIFY(dialog->messageLabel()->text().endsWith(u" 630000"_s));
        QCOMPARE(dialog->okButton()->text(), u"OK"_s);

        chooseLanguages(german);
        QTRY_COMPARE(dialog->titleLabel()->text(), u"Keine Verbindung zum Dienst Nordbank"_s);
        QVERIFY(dialog->messageLabel()->text().startsWith(u"Bitte prüfen Sie die Internetverbindung"_s));
        QVERIFY(dialog->messageLabel()->text().endsWith(u" 630000"_s));
        QCOMPARE(dialog->accessibleName(), dialog->titleLabel()->text());
        QCOMPARE(dialog->accessibleDescription(), dialog->messageLabel()->text());
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(closed);
    }

    void toolkitTexts()
    {
        const std::unique_ptr<SelectableText> text = shownText(u"/home/user/Documents/OrvalisLog.zip"_s);
        QVERIFY(text);
        QStringList entries = contextMenuTexts(text.get());
        QVERIFY2(entries.contains(u"Copy"_s), qPrintable(entries.join(u", "_s)));

        chooseLanguages(german);
        entries = contextMenuTexts(text.get());
        QVERIFY2(entries.contains(u"Kopieren"_s), qPrintable(entries.join(u", "_s)));
        QVERIFY(!entries.contains(u"Copy"_s));
        QVERIFY(ActiveLanguage::hasToolkitTranslation());

        chooseLanguages(english);
        entries = contextMenuTexts(text.get());
        QVERIFY2(entries.contains(u"Copy"_s), qPrintable(entries.join(u", "_s)));
        QVERIFY(!ActiveLanguage::hasToolkitTranslation());
    }

    void withoutToolkitTranslations()
    {
        const QTemporaryDir empty;
        QVERIFY(empty.isValid());
        ActiveLanguage::setToolkitTranslationsFolderForTesting(empty.path());
        QVERIFY(showTestWindow(_window));
        auto *menu = new SettingsScreen(nullptr);
        pushScreen(_window->navigator(), menu, _outcome);
        QVERIFY(waitForTopRoute<SettingsScreen>(_window->navigator()));
        const std::unique_ptr<SelectableText> text = shownText(u"+49 30 123456"_s);
        QVERIFY(text);
        const LogCapture log;

        chooseLanguages(german);
        // The client's own texts change; Qt's stay English, and the log says why.
        QTRY_COMPARE(menu->frame()->titleBar()->title(), u"Einstellungen"_s);
        QVERIFY(!ActiveLanguage::hasToolkitTranslation());
        const QStringList entries = contextMenuTexts(text.get());
        QVERIFY2(entries.contains(u"Copy"_s), qPrintable(entries.join(u", "_s)));
        const QStringList warnings = log.records(u"WARNING"_s);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(u"[ActiveLanguage] Qt's own texts stay in English"_s),
                 qPrintable(warnings.first()));
        QVERIFY(warnings.first().endsWith(u"/qtbase_de.qm"_s));
        QVERIFY(log.records(u"INFO"_s).contains(u"[ActiveLanguage] Language changed: de"_s));
    }
};

KYV_TEST_MAIN(TestLanguageChange)
#include "test_language_change.moc"
