// The home window's navigation drawer: the flat stack of top-level screens, the panel's parts and sizes,
// and its use with the keyboard alone.
#include "platform/kyv_client.h"
#include "support/home_window.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/screens/home/desktop_home_screen.h"
#include "ui/screens/home/home_screen.h"
#include "ui/screens/top_level_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/custom_drawer_button.h"
#include "ui/widgets/drawer/material_drawer.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/title_bar.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using Target = MaterialDrawer::Target;

namespace {
QString nameOf(Target target)
{
    switch (target) {
    case Target::TokensScreen:
        return u"drawerAccessKeys"_s;
    case Target::ActivityHistoryScreen:
        return u"drawerActivityHistory"_s;
    case Target::SettingsScreen:
        return u"drawerSettings"_s;
    case Target::PendingTransactionsScreen:
        return u"drawerPendingTransactions"_s;
    case Target::HomeScreen:
        break;
    }
    return u"drawerHome"_s;
}
} // namespace

class TestMaterialDrawer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Each test's window is gone; whoever awaited its screens resumes from the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each step opens the drawer on the shown page and presses one entry; the stack never holds more than
    // one top-level screen above the home screen, and pressing the shown one changes nothing.
    void navigationKeepsTheStackFlat_data()
    {
        QTest::addColumn<QList<Target>>("steps");
        QTest::addColumn<Target>("current");
        QTest::addColumn<int>("screensAboveHome");
        QTest::addColumn<int>("screensMade");
        QTest::newRow("settings from home pushes")
            << QList{Target::SettingsScreen} << Target::SettingsScreen << 1 << 1;
        QTest::newRow("access keys from settings replaces")
            << QList{Target::SettingsScreen, Target::TokensScreen} << Target::TokensScreen << 1 << 2;
        QTest::newRow("access keys again does nothing")
            << QList{Target::SettingsScreen, Target::TokensScreen, Target::TokensScreen}
            << Target::TokensScreen << 1 << 2;
        QTest::newRow("home pops") << QList{Target::SettingsScreen, Target::TokensScreen, Target::HomeScreen}
                                   << Target::HomeScreen << 0 << 2;
        QTest::newRow("home from home stays") << QList{Target::HomeScreen, Target::ActivityHistoryScreen,
                                                       Target::HomeScreen, Target::HomeScreen}
                                              << Target::HomeScreen << 0 << 1;
    }

    void navigationKeepsTheStackFlat()
    {
        QFETCH(QList<Target>, steps);
        QFETCH(Target, current);
        QFETCH(int, screensAboveHome);
        QFETCH(int, screensMade);
        HomeWindow w;
        QSet<QWidget *> made;
        for (const Target step : steps) {
            const QWidget *before = w.navigator()->currentPage();
            w.drawer()->openIn(w.page());
            QVERIFY(w.drawer()->isOpen());
            w.entry(nameOf(step))->click();
            QVERIFY(!w.drawer()->isOpen());
            QVERIFY(w.navigator()->routes().size() <= 1);
            if (step == Target::HomeScreen)
                QTRY_COMPARE(w.navigator()->currentPage(), w.home);
            else if (step != w.drawer()->currentScreen() || before == w.home)
                QTRY_VERIFY(qobject_cast<TopLevelScreen *>(w.navigator()->currentPage()));
            if (auto *screen = qobject_cast<TopLevelScreen *>(w.navigator()->currentPage())) {
                made.insert(screen);
                QCOMPARE(screen->drawer(), w.drawer());
            }
        }
        QCOMPARE(w.drawer()->currentScreen(), current);
        QTRY_COMPARE(w.navigator()->routes().size(), screensAboveHome);
        QCOMPARE(made.size(), screensMade);
    }

    // Every way between the screens ends with a drawer that opens again, also after a resize: each step
    // opens the drawer with Ctrl+M on the shown page and presses one entry, as a user does; the screens
    // left on the way are deleted before the next step.
    void drawerOpensAgainAfterEveryPath_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QList<Target>>("steps");
        QTest::newRow("settings, home") << false << QList{Target::SettingsScreen, Target::HomeScreen};
        QTest::newRow("access keys, home") << false << QList{Target::TokensScreen, Target::HomeScreen};
        QTest::newRow("history, home") << false << QList{Target::ActivityHistoryScreen, Target::HomeScreen};
        QTest::newRow("settings, access keys")
            << false << QList{Target::SettingsScreen, Target::TokensScreen};
        QTest::newRow("access keys, history")
            << false << QList{Target::TokensScreen, Target::ActivityHistoryScreen};
        QTest::newRow("history, settings")
            << false << QList{Target::ActivityHistoryScreen, Target::SettingsScreen};
        QTest::newRow("settings, access keys, home")
            << false << QList{Target::SettingsScreen, Target::TokensScreen, Target::HomeScreen};
        QTest::newRow("access keys, home, settings, history")
            << false
            << QList{Target::TokensScreen, Target::HomeScreen, Target::SettingsScreen,
                     Target::ActivityHistoryScreen};
        QTest::newRow("history, settings, history, home")
            << false
            << QList{Target::ActivityHistoryScreen, Target::SettingsScreen, Target::ActivityHistoryScreen,
                     Target::HomeScreen};
        // A phone's drawer adds the pending transactions.
        QTest::newRow("phone: pending, home")
            << true << QList{Target::PendingTransactionsScreen, Target::HomeScreen};
        QTest::newRow("phone: access keys, pending, settings, home")
            << true
            << QList{Target::TokensScreen, Target::PendingTransactionsScreen, Target::SettingsScreen,
                     Target::HomeScreen};
        QTest::newRow("phone: history, pending, home, pending")
            << true
            << QList{Target::ActivityHistoryScreen, Target::PendingTransactionsScreen, Target::HomeScreen,
                     Target::PendingTransactionsScreen};
    }

    void drawerOpensAgainAfterEveryPath()
    {
        QFETCH(bool, phone);
        QFETCH(QList<Target>, steps);
        KyvClient::simulatePlatformForTesting(phone ? std::optional(KyvClient::Platform::Android)
                                                    : std::nullopt);
        const auto desktopAgain = qScopeGuard([] { KyvClient::simulatePlatformForTesting(std::nullopt); });
        HomeWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        const auto openWithKeyboard = [&] {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : w.page(), Qt::Key_M, Qt::ControlModifier);
        };
        for (const Target step : steps) {
            openWithKeyboard();
            QVERIFY(w.drawer()->isOpen());
            QTest::keyClick(w.entry(nameOf(step)), Qt::Key_Return);
            QVERIFY(!w.drawer()->isOpen());
            if (step == Target::HomeScreen)
                QTRY_COMPARE(w.navigator()->currentPage(), w.home);
            else
                QTRY_VERIFY(qobject_cast<TopLevelScreen *>(w.navigator()->currentPage()));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(w.drawer()->currentScreen(), steps.last());
        w.window.resize(700, 550);
        openWithKeyboard();
        QVERIFY(w.drawer()->isOpen());
        QCOMPARE(w.drawer()->size(), w.page()->size());
        QCOMPARE(w.drawer()->mapTo(&w.window, QPoint()), w.page()->mapTo(&w.window, QPoint()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.drawer()->isOpen());
        // One drawer in the window (and so in the screen reader's tree).
        QCOMPARE(w.window.findChildren<MaterialDrawer *>().size(), 1);
    }

    // The back action of a top-level screen goes home through the drawer instead of only closing.
    void backOnATopLevelScreenGoesHome()
    {
        HomeWindow w;
        w.drawer()->goTo(Target::ActivityHistoryScreen, w.desktop());
        QTRY_VERIFY(qobject_cast<TopLevelScreen *>(w.navigator()->currentPage()));
        QVERIFY(w.navigator()->back());
        QTRY_COMPARE(w.navigator()->currentPage(), w.home);
        QCOMPARE(w.drawer()->currentScreen(), Target::HomeScreen);
    }

    void headerHeightFollowsTheWindowsShape_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("height");
        QTest::newRow("portrait: 20 %") << QSize(550, 700) << 140;
        QTest::newRow("square counts as portrait") << QSize(600, 600) << 120;
        QTest::newRow("landscape: 30 %") << QSize(960, 600) << 180;
    }

    void headerHeightFollowsTheWindowsShape()
    {
        QFETCH(QSize, size);
        QFETCH(int, height);
        HomeWindow w;
        w.window.resize(size);
        QTRY_COMPARE(w.desktop()->size(), size);
        w.desktop()->openDrawer();
        QCOMPARE(w.drawer()->header()->height(), height);
        QCOMPARE(w.drawer()->panel()->width(), qRound(size.width() * MaterialDrawer::widthFraction));
    }

    // A desktop drawer: Home, Access keys, Activity history, Settings; no pending transactions; the
    // footer leads back home. Every control has a name for screen readers.
    void desktopEntries()
    {
        HomeWindow w;
        QStringList names;
        for (CustomDrawerButton *entry : w.drawer()->entries())
            names << entry->accessibleName();
        QCOMPARE(names, (QStringList{u"Home"_s, u"Access keys"_s, u"Activity history"_s, u"Settings"_s}));
        QCOMPARE(w.drawer()->footerButton()->text(), u"Back to Home-Screen"_s);
        QCOMPARE(w.drawer()->closeButton()->accessibleName(), u"Close menu"_s);
        QCOMPARE(w.desktop()->titleBar()->leadingButton()->accessibleName(), u"Open navigation menu"_s);
    }

    // Keyboard only: Ctrl+M opens the drawer on its first entry, Down moves, Tab goes round the panel
    // without leaving it, Escape closes it and the focus is back on the menu button; Enter on an entry
    // opens its screen.
    void keyboardOnly()
    {
        HomeWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        KyvIconButton *menu = w.desktop()->titleBar()->leadingButton();
        menu->setFocus(Qt::TabFocusReason);
        QTest::keyClick(menu, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w.drawer()->isOpen());
        QCOMPARE(QApplication::focusWidget(), w.drawer()->entries().first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.drawer()->entries().at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w.drawer()->entries().last());
        const qsizetype controls = w.drawer()->entries().size() + 2;
        for (qsizetype i = 0; i < controls; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(w.drawer()->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), w.drawer()->entries().last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.drawer()->isOpen());
        QCOMPARE(QApplication::focusWidget(), menu);

        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(w.drawer()->isOpen());
        CustomDrawerButton *settings = w.entry(u"drawerSettings"_s);
        settings->setFocus(Qt::TabFocusReason);
        QTest::keyClick(settings, Qt::Key_Return);
        auto *screen = qobject_cast<TopLevelScreen *>(w.navigator()->currentPage());
        QTRY_VERIFY((screen = qobject_cast<TopLevelScreen *>(w.navigator()->currentPage())));
        QCOMPARE(screen->frame()->titleBar()->title(), u"Settings"_s);
        // On the top-level screen the same shortcut opens the same drawer over it.
        QTRY_VERIFY(screen->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == screen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w.drawer()->isOpen());
        QCOMPARE(w.drawer()->geometry(), screen->geometry());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), screen->frame()->titleBar()->leadingButton());
    }
};

KYV_TEST_MAIN(TestMaterialDrawer)
#include "test_material_drawer.moc"
