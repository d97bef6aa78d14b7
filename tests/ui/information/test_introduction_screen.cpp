// The introduction: its footer buttons on each page and between pages, the back action, the arrow keys,
// a swipe, and leaving it only through Skip or Finish.
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/information/introduction_page.h"
#include "ui/widgets/logo_disc.h"
#include "ui/widgets/page_indicator.h"
#include "ui/widgets/page_view.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "utils/app_localizations.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
enum class Step
{
    None,
    Back,
    LeftButton,
    RightButton,
    LeftKey,
    RightKey
};
} // namespace

Q_DECLARE_METATYPE(Step)

class TestIntroductionScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    IntroductionScreen *_screen = nullptr;
    ScreenOutcome _outcome;

    // The screen at rest on page `page` (counted from 0), reached by a movement from a neighbour, as the
    // user gets there.
    bool showOn(int page)
    {
        PageView *pager = _screen->pager();
        pager->jumpToPage(page == 0 ? 1 : page - 1);
        pager->animateToPage(page, 10);
        return QTest::qWaitFor([pager, page] { return pager->position() == page && !pager->isAnimating(); });
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void init()
    {
        _window = std::make_unique<MainWindow>();
        _window->setRootWidget(new QWidget);
        _window->show();
        _window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
        _screen = new IntroductionScreen(false);
        pushScreen(_window->navigator(), _screen, _outcome);
        QTRY_VERIFY(_screen->isVisible());
    }

    void cleanup() { closeTestWindow(_window); }

    void pages()
    {
        const AppLocalizations &texts = AppLocalizations::of();
        const QList<IntroductionPage *> pages = _screen->pages();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0]->title(), texts.orvalis_for_web_services());
        QCOMPARE(pages[0]->text(), texts.orvalis_for_web_services_text());
        QCOMPARE(pages[0]->disc()->picture(), u"assets/images/tarvossa_logo.png"_s);
        QCOMPARE(pages[1]->title(), texts.protecting_your_digital_identity());
        QCOMPARE(pages[1]->disc()->picture(), u"assets/images/protection.png"_s);
        QCOMPARE(pages[2]->title(), texts.easy_to_use());
        QCOMPARE(pages[2]->darkPicture(), u"assets/images/easy_to_use_white.png"_s);
        // The disc as on the home screen: 30 % of the screen's height across, the picture 20 % tall.
        QCOMPARE(pages[0]->disc()->diameter(), qRound(_screen->height() * 0.3));
        QCOMPARE(pages[0]->disc()->pictureHeight(), qRound(_screen->height() * 0.2));
        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(pages[0]->titleLabel());
        QVERIFY(title);
        QCOMPARE(title->role(), QAccessible::Heading);
        // Only the page shown can take the keyboard focus.
        QVERIFY(pages[0]->isVisible());
        QVERIFY(!pages[1]->isVisible() && !pages[2]->isVisible());
    }

    // The footer on each page, and after one step from there.
    void buttons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("pageAfter"); // -1: the introduction has closed
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        const AppLocalizations &t = AppLocalizations::of();
        QTest::newRow("first page") << 0 << Step::None << 0 << t.skip() << t.next();
        QTest::newRow("second page") << 1 << Step::None << 1 << t.previous() << t.next();
        QTest::newRow("third page") << 2 << Step::None << 2 << t.previous() << t.finish();
        QTest::newRow("Next on the first") << 0 << Step::RightButton << 1 << t.previous() << t.next();
        QTest::newRow("Next on the second") << 1 << Step::RightButton << 2 << t.previous() << t.finish();
        QTest::newRow("Previous on the second") << 1 << Step::LeftButton << 0 << t.skip() << t.next();
        QTest::newRow("Previous on the third") << 2 << Step::LeftButton << 1 << t.previous() << t.next();
        QTest::newRow("Skip") << 0 << Step::LeftButton << -1 << QString() << QString();
        QTest::newRow("Finish") << 2 << Step::RightButton << -1 << QString() << QString();
        QTest::newRow("back on the first does nothing") << 0 << Step::Back << 0 << t.skip() << t.next();
        QTest::newRow("back on the second") << 1 << Step::Back << 0 << t.skip() << t.next();
        QTest::newRow("back on the third") << 2 << Step::Back << 1 << t.previous() << t.next();
        QTest::newRow("Right arrow") << 0 << Step::RightKey << 1 << t.previous() << t.next();
        QTest::newRow("Left arrow") << 2 << Step::LeftKey << 1 << t.previous() << t.next();
        QTest::newRow("Right arrow on the last stays")
            << 2 << Step::RightKey << 2 << t.previous() << t.finish();
        QTest::newRow("Left arrow on the first stays") << 0 << Step::LeftKey << 0 << t.skip() << t.next();
    }

    void buttons()
    {
        QFETCH(int, page);
        QFETCH(Step, step);
        QFETCH(int, pageAfter);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QVERIFY(showOn(page));
        // The keyboard is on the right-hand button, as when the screen was shown.
        QTRY_COMPARE(QApplication::focusWidget(), _screen->rightButton());
        QSignalSpy moves(_screen->pager(), &PageView::positionChanged);
        switch (step) {
        case Step::None:
            break;
        case Step::Back:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Step::LeftButton:
            QTest::mouseClick(_screen->leftButton(), Qt::LeftButton);
            break;
        case Step::RightButton:
            QTest::keyClick(_screen->rightButton(), Qt::Key_Return);
            break;
        case Step::LeftKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            break;
        case Step::RightKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            break;
        }
        if (pageAfter < 0) {
            QTRY_VERIFY(_outcome.has_value());
            QCOMPARE(*_outcome, std::optional<QVariant>(true));
            return;
        }
        if (pageAfter != page)
            QVERIFY(_screen->pager()->isAnimating());
        QTRY_COMPARE(_screen->pager()->position(), qreal(pageAfter));
        QTRY_VERIFY(!_screen->pager()->isAnimating());
        // The pager went the whole way in one direction, without a jump ahead and back.
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const qreal at = moves[i].first().toReal();
            const qreal before = i == 0 ? qreal(page) : moves[i - 1].first().toReal();
            QVERIFY2(pageAfter > page ? at > before : at < before,
                     qPrintable(u"%1 after %2"_s.arg(at).arg(before)));
        }
        QCOMPARE(_screen->leftButton()->text(), left);
        QCOMPARE(_screen->rightButton()->text(), right);
        QCOMPARE(_screen->leftButton()->accessibleName(), left);
        QCOMPARE(_screen->rightButton()->accessibleName(), right);
        QCOMPARE(_screen->indicator()->current(), pageAfter);
        QVERIFY(!_outcome.has_value());
    }

    // A swipe changes the left button as soon as the pager leaves the first page, and the right one only
    // once it rests on the last; a short swipe springs back.
    void swipe()
    {
        PageView *pager = _screen->pager();
        const int y = pager->height() / 2;
        const QPoint start(pager->width() * 3 / 4, y);
        QTest::mousePress(pager, Qt::LeftButton, {}, start);
        QTest::mouseMove(pager, start - QPoint(pager->width() / 10, 0));
        QVERIFY(pager->position() > 0 && pager->position() < 1);
        QCOMPARE(_screen->leftButton()->text(), AppLocalizations::of().previous());
        QTest::mouseRelease(pager, Qt::LeftButton, {}, start - QPoint(pager->width() / 10, 0));
        QTRY_COMPARE(pager->position(), qreal(0));
        QCOMPARE(_screen->leftButton()->text(), AppLocalizations::of().skip());

        QVERIFY(showOn(1));
        QTest::mousePress(pager, Qt::LeftButton, {}, start);
        QTest::mouseMove(pager, start - QPoint(pager->width() / 2, 0));
        QVERIFY(pager->position() > 1.4 && pager->position() < 2);
        QCOMPARE(_screen->rightButton()->text(), AppLocalizations::of().next());
        QTest::mouseRelease(pager, Qt::LeftButton, {}, start - QPoint(pager->width() / 2, 0));
        QTRY_COMPARE(pager->position(), qreal(2));
        QCOMPARE(_screen->rightButton()->text(), AppLocalizations::of().finish());
        QVERIFY(!_outcome.has_value());
    }

    // Tab reaches both buttons and stays on the screen; Enter on a page's text (no button focused) goes on
    // like the right-hand button.
    void keyboard()
    {
        QTRY_COMPARE(QApplication::focusWidget(), _screen->rightButton());
        // Skip is one Shift+Tab away.
        QTest::keyClick(_screen->rightButton(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), _screen->leftButton());
        QSet<QWidget *> reached;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QVERIFY(reached.contains(_screen->leftButton()));
        QVERIFY(reached.contains(_screen->rightButton()));
        for (QWidget *widget : std::as_const(reached))
            QVERIFY2(_screen->isAncestorOf(widget), qPrintable(widget->objectName()));

        QWidget *text = _screen->pages()[0]->scrollView()->area();
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text, Qt::Key_Return);
        QTRY_COMPARE(_screen->pager()->position(), qreal(1));
    }
};

KYV_TEST_MAIN(TestIntroductionScreen)
#include "test_introduction_screen.moc"
