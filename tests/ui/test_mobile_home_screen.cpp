// The phone's home page and drawer: the page invites to scan and opens the QR-code scanner from its disc
// and its button; the drawer has the pending transactions and its footer opens the scanner above the
// home screen, from wherever it was opened. Everything is reachable by keyboard and named.
#include "support/fake_code_scanner.h"
#include "support/home_window.h"
#include "support/push_screen.h"
#include "support/test_main.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/screens/top_level_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/logo_disc.h"
#include "ui/widgets/logo_disc_button.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/ui_texts.h"
#include "utils/app_localizations.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using Target = MaterialDrawer::Target;

class TestMobileHomeScreen : public QObject
{
    Q_OBJECT

    FakeCodeScanner _scanner;

private slots:
    void initTestCase() { AppLocalizations::setCurrent(QLocale(QLocale::English)); }

    void init() { KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android); }

    void cleanup()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A phone shows the phone's page with the home screen's drawer; a desktop its own page as before.
    void pageByPlatform_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("phone");
        QTest::newRow("Android") << KyvClient::Platform::Android << true;
        QTest::newRow("iOS") << KyvClient::Platform::IOS << true;
        QTest::newRow("Linux") << KyvClient::Platform::Linux << false;
        QTest::newRow("Windows") << KyvClient::Platform::Windows << false;
    }

    void pageByPlatform()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, phone);
        KyvClient::simulatePlatformForTesting(platform);
        HomeWindow w;
        QCOMPARE(w.mobile() != nullptr, phone);
        QCOMPARE(w.desktop() != nullptr, !phone);
        if (phone)
            QCOMPARE(w.mobile()->drawer(), w.home->drawer());
    }

    // Title, explanation and button carry the catalogue's texts; the disc, the button and Enter on the
    // disc each open the scanner above the home screen, and the drawer stays on the home screen.
    void opensTheScanner_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << u"button"_s;
        QTest::newRow("disc") << u"disc"_s;
        QTest::newRow("Enter on the disc") << u"enter"_s;
    }

    void opensTheScanner()
    {
        QFETCH(QString, how);
        HomeWindow w;
        MobileHomeScreen *home = w.mobile();
        const AppLocalizations &texts = AppLocalizations::of();
        QCOMPARE(home->titleBar()->title(), texts.scan_qr_code());
        QCOMPARE(home->informationLabel()->text(), texts.qr_code_information_text());
        QCOMPARE(home->scanButton()->text(), texts.scan_qr_code_button());
        if (how == u"button"_s) {
            QTest::mouseClick(home->scanButton(), Qt::LeftButton);
        } else if (how == u"disc"_s) {
            QTest::mouseClick(home->scannerDisc(), Qt::LeftButton);
        } else {
            home->scannerDisc()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(home->scannerDisc(), Qt::Key_Return);
        }
        QVERIFY(waitForTopRoute<QrCodeScannerScreen>(w.navigator()));
        QCOMPARE(w.navigator()->routes().size(), 1);
        QCOMPARE(w.drawer()->currentScreen(), Target::HomeScreen);
        QTRY_VERIFY(_scanner.isRunning());
    }

    // Sizes follow the phone's screen (412 × 915): the disc 30 % of the height, its picture 15 %.
    void sizesFollowTheScreen()
    {
        HomeWindow w;
        w.window.resize(412, 915);
        QTRY_COMPARE(w.mobile()->size(), QSize(412, 915));
        QCOMPARE(w.mobile()->scannerDisc()->disc()->diameter(), qRound(915 * 0.3));
        QCOMPARE(w.mobile()->scannerDisc()->disc()->pictureHeight(), qRound(915 * 0.15));
        QVERIFY(w.mobile()->scanButton()->geometry().bottom() < w.mobile()->height());
    }

    // Keyboard only: from the menu button Tab reaches the disc and then the button, each with a name
    // for screen readers; Ctrl+M opens the drawer over the phone's page.
    void keyboardAndNames()
    {
        HomeWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        MobileHomeScreen *home = w.mobile();
        KyvIconButton *menu = home->titleBar()->leadingButton();
        QTRY_COMPARE(QApplication::focusWidget(), menu);
        QCOMPARE(menu->accessibleName(), UiTexts::openNavigationMenu());
        QTest::keyClick(menu, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), home->scannerDisc());
        QCOMPARE(home->scannerDisc()->accessibleName(), AppLocalizations::of().scan_qr_code());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), home->scanButton());
        QCOMPARE(home->scanButton()->accessibleName(), AppLocalizations::of().scan_qr_code_button());
        for (QWidget *control : {static_cast<QWidget *>(menu), static_cast<QWidget *>(home->scannerDisc()),
                                 static_cast<QWidget *>(home->scanButton())})
            QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->accessibleName()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w.drawer()->isOpen());
        // The window's one drawer, owned by the navigator, over the phone's home page.
        QCOMPARE(w.drawer()->parentWidget(), w.navigator());
        QCOMPARE(w.drawer()->size(), home->size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.drawer()->isOpen());
    }

    // A phone's drawer: Home, Access keys, Pending transactions, Activity history, Settings, and the
    // footer "Scan QR-Code"; the pending transactions open as a top-level screen.
    void phoneDrawerEntries()
    {
        HomeWindow w;
        const AppLocalizations &texts = AppLocalizations::of();
        QStringList names;
        for (CustomDrawerButton *entry : w.drawer()->entries())
            names << entry->accessibleName();
        QCOMPARE(names, (QStringList{texts.home_page(), texts.access_keys(), texts.pending_transactions(),
                                     texts.activity_history(), texts.settings()}));
        QCOMPARE(w.drawer()->footerButton()->text(), texts.scan_qr_code());

        w.drawer()->openIn(w.page());
        w.entry(u"drawerPendingTransactions"_s)->click();
        auto *screen = waitForTopRoute<TopLevelScreen>(w.navigator());
        QVERIFY(screen);
        QCOMPARE(screen->frame()->titleBar()->title(), texts.pending_transactions());
        QCOMPARE(w.drawer()->currentScreen(), Target::PendingTransactionsScreen);
    }

    // The footer opens the scanner above the home screen: from the home screen it is pushed; from a
    // top-level screen that screen leaves first. The drawer is on the home screen afterwards, and going
    // back from the scanner shows the home screen.
    void footerOpensTheScanner_data()
    {
        QTest::addColumn<Target>("shown");
        QTest::newRow("from the home screen") << Target::HomeScreen;
        QTest::newRow("from the settings") << Target::SettingsScreen;
        QTest::newRow("from the access keys") << Target::TokensScreen;
    }

    void footerOpensTheScanner()
    {
        QFETCH(Target, shown);
        HomeWindow w;
        if (shown != Target::HomeScreen) {
            w.goTo(shown);
            QVERIFY(waitForTopRoute<TopLevelScreen>(w.navigator()));
        }
        w.drawer()->openIn(w.page());
        KyvButton *footer = w.drawer()->footerButton();
        footer->setFocus(Qt::TabFocusReason);
        QTest::keyClick(footer, Qt::Key_Return);
        QVERIFY(!w.drawer()->isOpen());
        auto *scanner = waitForTopRoute<QrCodeScannerScreen>(w.navigator());
        QVERIFY(scanner);
        QTRY_COMPARE(w.navigator()->routes().size(), 1);
        QCOMPARE(w.drawer()->currentScreen(), Target::HomeScreen);
        QVERIFY(w.navigator()->back());
        QTRY_COMPARE(w.navigator()->currentPage(), w.home);
    }
};

KYV_TEST_MAIN(TestMobileHomeScreen)
#include "test_mobile_home_screen.moc"
