#include "support/await_task.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/kyv_fonts.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/fitted_label.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/loading_dialog.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/title_bar.h"
#include "ui/widgets/tooltip_widget.h"
#include "utils/app_localizations.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Outcome = std::optional<QVariant>;

// A screen with one button, to check what reaches the page behind a dialog.
class ButtonScreen : public Screen
{
public:
    // Raised by the button's callback, so a test can tell whether a click arrived at the page.
    int presses = 0;
    // Created without a parent; adding it to the screen's layout makes it a child of the screen,
    // which then deletes it.
    FilledTextButton *button;

    ButtonScreen()
        : button(new FilledTextButton(
              u"Behind"_s, [this] { ++presses; }, false))
    {
        button->setObjectName(u"behindButton"_s);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(button);
        layout->addStretch(1);
    }
};

// Clicks whatever widget lies at `pos` of `window`, as a real click would.
void clickAt(QWidget *window, const QPoint &pos)
{
    // childAt gives the topmost child at the point, so anything lying over the page gets the click
    // instead of the page. The position is then translated into that widget's own coordinates,
    // which mouseClick expects.
    QWidget *target = window->childAt(pos);
    // Null where the window has no child at the point. The check leaves only this helper; the
    // calling test goes on with the failure recorded.
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // Never deleted here: init() hands it to the window as its root widget. It must not be used
    // once _window has been reset.
    ButtonScreen *_page = nullptr;

    // Usable only while _window is set, so not after destroyedRouteEndsWithoutResult() has reset
    // it.
    Navigator *navigator() const { return _window->navigator(); }

private slots:
    void initTestCase()
    {
        KyvFonts::ensureLoaded();
        // The tests compare literal English texts, so the language is fixed here and does not
        // depend on the machine's locale.
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void init()
    {
        _window = std::make_unique<MainWindow>();
        _page = new ButtonScreen;
        _window->setRootWidget(_page);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    // Runs after a failed test too. Resetting an already empty pointer does nothing, which is the
    // case after destroyedRouteEndsWithoutResult().
    void cleanup() { _window.reset(); }

    // Confirm gives true; Cancel and the back action give false. The question deletes something, so it
    // starts on Cancel: Enter at once cancels, Enter on Confirm (one Tab) confirms.
    void confirmationDialogResults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << u"confirm"_s << true;
        QTest::newRow("cancel") << u"cancel"_s << false;
        QTest::newRow("escape") << u"escape"_s << false;
        QTest::newRow("enter at once") << u"enter"_s << false;
        QTest::newRow("tab, enter") << u"tab enter"_s << true;
        QTest::newRow("back") << u"back"_s << false;
    }
    void confirmationDialogResults()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        QCoro::Task<bool> asked = ConfirmationDialog::ask(_page, u"Delete activity history?"_s, false);
        auto *dialog = _window->findChild<ConfirmationDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(u"confirmationDialogQuestion"_s)->text(),
                 u"Delete activity history?"_s);
        QCOMPARE(dialog->cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog->confirmButton()->text(), u"Confirm"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cancelButton());

        if (action == u"confirm"_s)
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (action == u"cancel"_s)
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (action == u"escape"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (action == u"enter"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (action == u"tab enter"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog->confirmButton());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else
            QVERIFY(navigator()->back());
        QCOMPARE(awaitTask(std::move(asked)), answer);
        QVERIFY(navigator()->routes().isEmpty());
        QTRY_VERIFY(!_window->findChild<ConfirmationDialog *>());
    }

    // The dialog's colours follow its dark flag.
    void confirmationDialogColours()
    {
        for (const bool dark : {false, true}) {
            // Never shown or given to a navigator, so it can live on the stack; the colours are
            // already in place after construction.
            ConfirmationDialog dialog(u"Hide access key?"_s, dark);
            QCOMPARE(dialog.backgroundColor(), KyvColors::pageBackground(dark));
            QCOMPARE(dialog.confirmButton()->look().background, KyvColors::accent(dark));
            QCOMPARE(dialog.confirmButton()->look().foreground, KyvColors::onAccent(dark));
            // Cancel is an outlined button: a fully transparent fill, with the accent colour for
            // outline and text.
            QCOMPARE(dialog.cancelButton()->look().background.alpha(), 0);
            QCOMPARE(dialog.cancelButton()->look().outline, KyvColors::accent(dark));
            QCOMPARE(dialog.cancelButton()->look().foreground, KyvColors::accent(dark));
        }
    }

    // The message dialog closes without result through its button, Enter and the back action.
    void kyvDialogCloses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("ok") << u"ok"_s;
        QTest::newRow("enter") << u"enter"_s;
        QTest::newRow("escape") << u"escape"_s;
    }
    void kyvDialogCloses()
    {
        QFETCH(QString, action);
        // The test never deletes the dialog; it is left to the navigator that shows it.
        auto *dialog = new KyvDialog(u"Invalid QR code"_s, u"Please scan again. 700005"_s, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"Invalid QR code"_s);
        QCOMPARE(dialog->messageLabel()->text(), u"Please scan again. 700005"_s);
        QCOMPARE(dialog->okButton()->text(), u"OK"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->okButton());
        // Key_Enter is the key on the number pad, while the confirmation test sends Key_Return,
        // the main one. Together the two tests cover both.
        if (action == u"ok"_s)
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(),
                            action == u"enter"_s ? Qt::Key_Enter : Qt::Key_Escape);
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
        QVERIFY(navigator()->routes().isEmpty());
    }

    void kyvDialogColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("buttonColor"); // invalid: none given
        QTest::addColumn<QColor>("fill");
        // Without a colour of its own the button is accentBlue in light and white in dark mode.
        // The service colour rows expect the given colour unchanged in both modes.
        QTest::newRow("light") << false << QColor() << KyvColors::color(KyvColors::accentBlue);
        QTest::newRow("dark") << true << QColor() << KyvColors::color(KyvColors::white);
        QTest::newRow("service colour, light")
            << false << QColor(0x8E, 0x24, 0xAA) << QColor(0x8E, 0x24, 0xAA);
        QTest::newRow("service colour, dark") << true << QColor(0x8E, 0x24, 0xAA) << QColor(0x8E, 0x24, 0xAA);
    }
    void kyvDialogColours()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, buttonColor);
        QFETCH(QColor, fill);
        // A QColor column cannot be empty, so an invalid colour marks "none" in the table and is
        // turned into nullopt for the dialog.
        KyvDialog dialog(u"T"_s, u"M"_s, dark,
                         buttonColor.isValid() ? std::optional(buttonColor) : std::nullopt);
        QCOMPARE(dialog.backgroundColor(), KyvColors::pageBackground(dark));
        QCOMPARE(dialog.okButton()->look().background, fill);
        // The text colour follows the dark flag alone, even when the fill is a service colour.
        QCOMPARE(dialog.okButton()->look().foreground, KyvColors::onAccent(dark));
        QCOMPARE(dialog.titleLabel()->palette().color(QPalette::WindowText), KyvColors::foreground(dark));
        QCOMPARE(dialog.messageLabel()->palette().color(QPalette::WindowText),
                 KyvColors::secondaryText(dark));
    }

    // Dialogs are 80 % of the window wide, centred, and follow the window's size.
    void dialogGeometryFollowsTheWindow()
    {
        auto *dialog = new KyvDialog(u"Title"_s, u"Message"_s, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        // The window opens 550 wide: 0.8 * 550 = 440, which leaves (550 - 440) / 2 = 55 on each
        // side.
        QTRY_COMPARE(dialog->width(), 440);
        QCOMPARE(dialog->x(), 55);
        // The height depends on the text, so the position is worked out from the measured height
        // and the window's 700.
        QCOMPARE(dialog->y(), (700 - dialog->height()) / 2);
        QVERIFY(dialog->height() >= dialog->okButton()->height() + dialog->titleLabel()->height());
        _window->resize(800, 600);
        // 0.8 * 800 = 640, with 80 left on each side. Once the retried width agrees, the new
        // layout is in place and the position can be compared directly.
        QTRY_COMPARE(dialog->width(), 640);
        QCOMPARE(dialog->x(), 80);
        QCOMPARE(dialog->y(), (600 - dialog->height()) / 2);
        dialog->closeWithoutResult();
        // Waits for the route to end, so no coroutine is left suspended when the window is
        // destroyed.
        awaitTask(std::move(shown));
    }

    // Behind the barrier the page takes no click and no keyboard focus.
    void barrierShieldsThePage()
    {
        auto *dialog = new ConfirmationDialog(u"Sure?"_s, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        QTest::mouseClick(_window.get(), Qt::LeftButton, {},
                          _page->button->mapTo(_window.get(), QPoint(5, 5)));
        QCOMPARE(_page->presses, 0);
        QVERIFY(!dialog->isClosed()); // not dismissible
        // Four Tabs are more than the Cancel and Confirm buttons take, so the focus has to go
        // round inside the dialog instead of moving on to the page's button.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        }
        dialog->close(true);
        QCOMPARE(awaitTask(std::move(shown)), Outcome(true));
        // The barrier must be gone before the next click, since clickAt would otherwise find it on
        // top of the button.
        QTRY_VERIFY(!_window->findChild<QWidget *>(u"modalBarrier"_s));
        clickAt(_window.get(), _page->button->mapTo(_window.get(), QPoint(5, 5)));
        QCOMPARE(_page->presses, 1);
    }

    void tooltipIsDismissedBesideIt()
    {
        auto *tooltip = new TooltipWidget(u"Your user name."_s, QColor(0x8E, 0x24, 0xAA));
        QCoro::Task<Outcome> shown = navigator()->showDialog(tooltip);
        // 550 * 0.75 = 412.5, which qRound takes up to 413.
        QTRY_COMPARE(tooltip->width(), qRound(550 * 0.75));
        QCOMPARE(tooltip->backgroundColor(), QColor(Qt::white));
        QCOMPARE(tooltip->confirmButton()->look().background, QColor(0x8E, 0x24, 0xAA));
        QCOMPARE(tooltip->confirmButton()->look().foreground, QColor(Qt::white));
        clickAt(_window.get(), tooltip->mapTo(_window.get(), QPoint(3, 3))); // on the box: stays
        QVERIFY(!tooltip->isClosed());
        // A point in the window's bottom left corner. Unlike the confirmation dialog, the tooltip
        // is closed by a click outside, and it ends without result.
        clickAt(_window.get(), QPoint(5, 690)); // beside it
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
    }

    // The confirm button gives no result either, so the caller cannot tell it from a click beside
    // the box.
    void tooltipConfirmCloses()
    {
        auto *tooltip = new TooltipWidget(u"Your user name."_s, QColor(Qt::red));
        QCoro::Task<Outcome> shown = navigator()->showDialog(tooltip);
        QTest::mouseClick(tooltip->confirmButton(), Qt::LeftButton);
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
    }

    // The waiting animation shown as a dialog: neither the back action nor a tap beside it ends it, only
    // the code that showed it.
    void loadingDialogIsClosedByItsOwner()
    {
        auto *animation = new LoadingAnimationWidget;
        DialogOptions options;
        // Fractions of the window's size: 1.0 each makes the route cover the window, where the
        // message dialog above takes 80 % of the width.
        options.widthFraction = 1.0;
        options.heightFraction = 1.0;
        QCoro::Task<Outcome> shown = navigator()->showDialog(animation, options);
        QTRY_VERIFY(animation->isRunning());
        QCOMPARE(animation->window(), _window.get());
        QCOMPARE(Route::of(animation)->size(), _window->size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        clickAt(_window.get(), QPoint(5, 5));
        QCOMPARE(navigator()->routes().size(), 1);
        // The animation is not closed itself; Route::of() finds the route that shows it, and
        // closing that ends the task.
        Route::of(animation)->closeWithoutResult();
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
        QVERIFY(navigator()->routes().isEmpty());
    }

    // A flow that ends before it closes its waiting animation (a failure, or its screen gone) takes the
    // animation with it: the window is not left behind a barrier nobody removes.
    void loadingDialogEndsWithItsFlow()
    {
        {
            const LoadingDialog loading(navigator(), u"flowLoading"_s);
            QTRY_VERIFY(_window->findChild<LoadingAnimationWidget *>(u"flowLoading"_s));
            QCOMPARE(navigator()->routes().size(), 1);
        }
        QTRY_VERIFY(navigator()->routes().isEmpty());
    }

    // A pushed screen hands back what it closes with; the back action closes it without result.
    void screensReturnTheirResult()
    {
        auto *screen = new ButtonScreen;
        QCoro::Task<Outcome> pushed = navigator()->push(screen);
        QCOMPARE(navigator()->currentPage(), screen);
        screen->close(QVariantMap{{u"confirmed"_s, true}});
        // The map travels inside the Outcome's QVariant. A missing key would give an invalid
        // QVariant, which does not equal true.
        QCOMPARE(awaitTask(std::move(pushed))->toMap().value(u"confirmed"_s), QVariant(true));
        QCOMPARE(navigator()->currentPage(), _page);

        auto *second = new ButtonScreen;
        // The variable was moved from above; assigning a new task makes it usable again.
        pushed = navigator()->push(second);
        QTest::keyClick(second, Qt::Key_Escape);
        QCOMPARE(awaitTask(std::move(pushed)), Outcome());

        // The root stays when there is nothing left to go back from.
        QVERIFY(!navigator()->back());
        // With only the root left, back() and pop() both return false.
        QVERIFY(!navigator()->pop());
        QCOMPARE(navigator()->currentPage(), _page);
    }

    // Closing the screen below a dialog closes the dialog too; pushReplacement swaps the top screen.
    void stackOperations()
    {
        auto *first = new ButtonScreen;
        QCoro::Task<Outcome> firstPushed = navigator()->push(first);
        auto *dialog = new KyvDialog(u"T"_s, u"M"_s, false);
        QCoro::Task<Outcome> dialogShown = navigator()->showDialog(dialog);
        auto *replacement = new ButtonScreen;
        // The stack is now `first` with the dialog on it. Replacing `first` takes the dialog away
        // as well, and both waiting callers get an empty outcome.
        QCoro::Task<Outcome> replacementPushed = navigator()->pushReplacement(replacement);
        QCOMPARE(awaitTask(std::move(dialogShown)), Outcome());
        QCOMPARE(awaitTask(std::move(firstPushed)), Outcome());
        // The root page is not listed in routes(): one pushed screen gives one entry, and the list
        // is empty when only the root is shown.
        QCOMPARE(navigator()->routes(), QList<Route *>{replacement});
        QCOMPARE(navigator()->currentPage(), replacement);
        navigator()->popUntilRoot();
        QCOMPARE(awaitTask(std::move(replacementPushed)), Outcome());
        QCOMPARE(navigator()->currentPage(), _page);
    }

    // A route destroyed while shown ends without result instead of leaving its caller waiting.
    void destroyedRouteEndsWithoutResult()
    {
        auto *dialog = new KyvDialog(u"T"_s, u"M"_s, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        // Destroys the window with the dialog still open. The task lives in this test, so it can
        // be awaited afterwards.
        _window.reset();
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
    }

    // Screen readers: a message dialog is an alert named by its title and described by its message, with
    // the focus inside it while it shows; a question is a dialog; a screen is a panel; a page's title is a
    // heading.
    void rolesForScreenReaders()
    {
        auto *dialog = new KyvDialog(u"Invalid QR code"_s, u"Please scan again. 700005"_s, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(dialog);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), u"Invalid QR code"_s);
        QCOMPARE(alert->text(QAccessible::Description), u"Please scan again. 700005"_s);
        QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(awaitTask(std::move(shown)), Outcome());

        ConfirmationDialog question(u"Delete activity history?"_s, false);
        QCOMPARE(QAccessible::queryAccessibleInterface(&question)->role(), QAccessible::Dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(_page)->role(), QAccessible::Pane);
        PageFrame frame(u"Settings"_s, false);
        QAccessibleInterface *title =
            QAccessible::queryAccessibleInterface(frame.titleBar()->findChild<FittedLabel *>());
        QCOMPARE(title->role(), QAccessible::Heading);
        QCOMPARE(title->text(QAccessible::Name), u"Settings"_s);
    }

    // A message longer than the window scrolls with Page Down and Page Up while the focus is on OK.
    void keysScrollALongMessage()
    {
        QString message;
        for (int i = 1; i <= 60; ++i)
            message += u"Line %1 of a message far longer than the window. "_s.arg(i);
        auto *dialog = new KyvDialog(u"A long message"_s, message, false);
        QCoro::Task<Outcome> shown = navigator()->showDialog(dialog);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->okButton());
        auto *view = dialog->findChild<ScrollViewWithIndicators *>();
        QCOMPARE(view->scrollArea()->focusPolicy(), Qt::NoFocus);
        QScrollBar *bar = view->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(dialog->okButton(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(dialog->okButton(), Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(dialog->okButton(), Qt::Key_Return);
        QCOMPARE(awaitTask(std::move(shown)), Outcome());
    }

    void scrollHints()
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 60; ++i)
            layout->addWidget(new QLabel(u"Row %1"_s.arg(i)));
        ScrollViewWithIndicators view(content);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // onBottom() means that more content lies below, not that the view has reached its end: it
        // is true at the start and false at the bar's maximum. onTop() is its counterpart for
        // content above.
        QTRY_VERIFY(view.onBottom());
        QVERIFY(!view.onTop());
        auto *bottomHint = view.findChild<QWidget *>(u"scrollHintDown"_s);
        auto *topHint = view.findChild<QWidget *>(u"scrollHintUp"_s);
        QVERIFY(bottomHint->isVisible() && !topHint->isVisible());
        // The hint is 24 by 24, centred in the width of 300 (150 - 12 = 138) and 5 above the lower
        // edge (200 - 5 - 24 = 171).
        QCOMPARE(bottomHint->geometry(), QRect(150 - 12, 200 - 5 - 24, 24, 24));

        QScrollBar *bar = view.scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        // Moving the bar updates the hints at once, so these checks need no retry, unlike the one
        // after the resize below.
        QVERIFY(view.onTop() && view.onBottom());
        QVERIFY(topHint->isVisible() && bottomHint->isVisible());
        QCOMPARE(topHint->geometry().top(), 5);
        bar->setValue(bar->maximum());
        QVERIFY(view.onTop() && !view.onBottom());

        // Content that fits needs no hints.
        view.resize(300, 4000);
        QTRY_VERIFY(!view.onTop() && !view.onBottom());
        QVERIFY(!topHint->isVisible() && !bottomHint->isVisible());
    }
};

KYV_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
