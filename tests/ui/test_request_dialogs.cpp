#include "model/client_customization.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_utils_host.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/kyv_fonts.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/hardware_token_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/dialogs/update_dialog.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/title_bar.h"
#include "utils/app_localizations.h"
#include "utils/utils_channel.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The phone host, with a settable answer to opening the lock screen settings.
class LockSettingsHost : public FakeUtilsHost
{
public:
    // Read at each call, so a test can let the first try fail and the next one succeed.
    bool lockSettingsOpened = true;

    QCoro::Task<bool> openLockscreenSettings() override
    {
        // Recorded whether or not the settings open, so failed tries count as well.
        calls << u"openLockscreenSettings"_s;
        // Nothing is awaited, so the task is already finished when the caller receives it.
        co_return bool(lockSettingsOpened);
    }
};

// Two clearly different colours, so a comparison shows which variant a dialog has picked.
const QColor serviceColour = QColor::fromRgb(0x8E, 0x24, 0xAA);
const QColor serviceColourDark = QColor::fromRgb(0xFF, 0xC1, 0x07);

// Builds a service's customization, with or without dark variants. The base colour and both
// backgrounds get their dark counterparts together or not at all; the tests compare only the
// colours, never the backgrounds.
ClientCustomization customization(bool darkCapable)
{
    ClientCustomization::Fields fields;
    fields.baseColor = serviceColour;
    fields.verticalBackground = QByteArray(4, '\0');
    fields.horizontalBackground = QByteArray(4, '\0');
    if (darkCapable) {
        fields.baseColorDark = serviceColourDark;
        fields.verticalBackgroundDark = QByteArray(4, '\0');
        fields.horizontalBackgroundDark = QByteArray(4, '\0');
    }
    return ClientCustomization(std::move(fields));
}

// QLabel draws its text in the palette's WindowText colour by default, so this reads the colour
// without rendering the label.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test or data row gets its own window, page and host from init(). Most tests come as a pair,
// where the _data slot fills the table and the slot of the same name runs once for each row.
class TestRequestDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // A plain widget, handed to the window as its root. The static show() functions get it as
    // their starting point, and their routes appear on this window's navigator.
    QWidget *_page = nullptr;
    // Shared with UtilsChannel, so a test can set the answers and read the recorded calls on the
    // same object that the screen asks.
    std::shared_ptr<LockSettingsHost> _host;

    Navigator *navigator() const { return _window->navigator(); }

    // Presses a button, Enter or Escape on the focused widget, the back action, or taps the barrier
    // beside the dialog.
    void act(const QString &action, KyvButton *button)
    {
        // `button` is used by "click" alone, so the other actions may pass nullptr. The keys need
        // the focus to be in place before the call. A failed check leaves only act(), and the
        // calling test goes on.
        if (action == u"click"_s)
            QTest::mouseClick(button, Qt::LeftButton);
        else if (action == u"enter"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (action == u"escape"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (action == u"back"_s)
            QVERIFY(navigator()->back());
        else if (action == u"barrier"_s)
            QTest::mouseClick(_window->findChild<QWidget *>(u"modalBarrier"_s), Qt::LeftButton, {},
                              QPoint(3, 3));
        else
            QFAIL("unknown action");
    }

private slots:
    void initTestCase()
    {
        KyvFonts::ensureLoaded();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void init()
    {
        setDarkModeOn(false);
        // A new host for each row starts with an empty call list and with lock settings that open.
        _host = std::make_shared<LockSettingsHost>();
        // Stays in force for the whole process until cleanup() passes nullopt.
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        UtilsChannel::instance().setHost(_host);
        _window = std::make_unique<MainWindow>();
        _page = new QWidget;
        _window->setRootWidget(_page);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    void cleanup()
    {
        // The window goes first, so its widgets are gone before the host is taken away from the
        // channel they ask.
        _window.reset();
        UtilsChannel::instance().setHost(nullptr);
        KyvClient::simulatePlatformForTesting(std::nullopt);
        setDarkModeOn(false);
    }

    // Retry (and Enter, the default) asks to try again; Cancel, Escape, the back action and a tap beside
    // the dialog give up.
    void noConnectionDialog_data()
    {
        QTest::addColumn<QString>("action");
        // Only "cancel" is told apart: any other value, the empty one included, stands for the
        // retry button.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << u"click"_s << u"retry"_s << true;
        QTest::newRow("cancel") << u"click"_s << u"cancel"_s << false;
        QTest::newRow("enter") << u"enter"_s << QString() << true;
        // Enter presses the focused button and not a fixed default, so it gives up when the focus
        // is on Cancel.
        QTest::newRow("enter on cancel") << u"enter"_s << u"cancel"_s << false;
        QTest::newRow("escape") << u"escape"_s << QString() << false;
        QTest::newRow("back") << u"back"_s << QString() << false;
        QTest::newRow("tap beside") << u"barrier"_s << QString() << false;
    }
    void noConnectionDialog()
    {
        QFETCH(QString, action);
        QFETCH(QString, button);
        QFETCH(bool, retry);
        // show() runs up to its first wait before it returns, so the dialog already exists on the
        // next line.
        QCoro::Task<bool> shown = NoConnectionDialog::show(_page);
        auto *dialog = _window->findChild<NoConnectionDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"Error"_s);
        QCOMPARE(dialog->messageLabel()->text(),
                 u"No connection possible.\nPlease activate WLAN or mobile data and try again."_s);
        QCOMPARE(dialog->cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog->retryButton()->text(), u"Retry"_s);
        QCOMPARE(dialog->retryButton()->accessibleName(), u"Retry"_s);
        // Side by side, Cancel on the left, 15 apart, equally wide.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->retryButton());
        // geometry().right() is x + width - 1, hence the extra - 1. A Cancel button at 20 with
        // width 100 ends at 119; with Retry at 135 the gap is 135 - 119 - 1 = 15.
        QCOMPARE(dialog->retryButton()->x() - dialog->cancelButton()->geometry().right() - 1, 15);
        // An odd width cannot be halved evenly: 301 gives 150 and 151, so one pixel of difference
        // is allowed.
        QVERIFY(qAbs(dialog->retryButton()->width() - dialog->cancelButton()->width()) <= 1);
        QCOMPARE(dialog->retryButton()->y(), dialog->cancelButton()->y());

        // Moved only after the dialog's own initial focus was seen above; otherwise that could
        // still arrive later and take the focus back to Retry.
        if (button == u"cancel"_s && action == u"enter"_s)
            dialog->cancelButton()->setFocus(Qt::TabFocusReason);
        act(action, button == u"cancel"_s ? dialog->cancelButton() : dialog->retryButton());
        QCOMPARE(awaitTask(std::move(shown)), retry);
        QVERIFY(navigator()->routes().isEmpty());
    }

    // The dialog closes with the map {"retry": ...}.
    void noConnectionDialogResultMap()
    {
        // Goes round the static show(), which returns a plain bool, to see the value that the
        // dialog itself closes with.
        auto *dialog = new NoConnectionDialog(false);
        QCoro::Task<std::optional<QVariant>> shown = navigator()->showDialog(dialog);
        dialog->retryButton()->click();
        const std::optional<QVariant> result = awaitTask(std::move(shown));
        // Closing without result would leave the optional empty, so this has to hold before it is
        // dereferenced.
        QVERIFY(result);
        // The whole map is compared, so an additional key would fail as well.
        QCOMPARE(result->toMap(), (QVariantMap{{u"retry"_s, true}}));
    }

    // Update (and Enter) gives true; Cancel, Escape and the back action false. A tap beside the dialog
    // does not answer for the user.
    void updateDialog_data()
    {
        // There is no row for a tap beside the dialog, because the test makes that tap in every
        // row before the row's own action.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("update");
        QTest::newRow("update") << u"click"_s << u"update"_s << true;
        QTest::newRow("cancel") << u"click"_s << u"cancel"_s << false;
        QTest::newRow("enter") << u"enter"_s << QString() << true;
        QTest::newRow("escape") << u"escape"_s << QString() << false;
        QTest::newRow("back") << u"back"_s << QString() << false;
    }
    void updateDialog()
    {
        QFETCH(QString, action);
        QFETCH(QString, button);
        QFETCH(bool, update);
        // The service has dark variants, but the flag is off after init(), so the dialog is a
        // light one here.
        QCoro::Task<bool> shown = UpdateDialog::show(_page, customization(true));
        auto *dialog = _window->findChild<UpdateDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"Update available"_s);
        // Only the beginning of the message is fixed by this test; the text after it may change
        // freely.
        QVERIFY(dialog->messageLabel()->text().startsWith(u"A new version of 'Orvalis' is available!"_s));
        QCOMPARE(dialog->cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog->updateButton()->text(), u"Update"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->updateButton());

        // No button is needed for a tap on the barrier.
        act(u"barrier"_s, nullptr);
        // Gives a close that the tap might have started the chance to finish. Without this, the
        // task could look unfinished merely because no events had run yet.
        QCoreApplication::processEvents();
        QVERIFY(!shown.isReady());
        QCOMPARE(navigator()->topRoute(), dialog);

        // The dialog must still be open here, so the answer awaited below comes from this action
        // and not from the tap.
        act(action, button == u"cancel"_s ? dialog->cancelButton() : dialog->updateButton());
        QCOMPARE(awaitTask(std::move(shown)), update);
        QVERIFY(navigator()->routes().isEmpty());
    }

    // Continue, Enter and Escape close the dialog; the title says whether a key for the service is missing.
    void hardwareTokenDialog_data()
    {
        // Picks the title: "for this service" is expected when it is true, with or without a
        // customization, as the first and last rows show.
        QTest::addColumn<bool>("forService");
        QTest::addColumn<bool>("withCustomization");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("for service, continue")
            << true << true << u"click"_s << u"No access key for this service"_s;
        QTest::newRow("any key, enter") << false << true << u"enter"_s << u"No access key"_s;
        QTest::newRow("without customization, escape")
            << true << false << u"escape"_s << u"No access key for this service"_s;
    }
    void hardwareTokenDialog()
    {
        QFETCH(bool, forService);
        QFETCH(bool, withCustomization);
        QFETCH(QString, action);
        QFETCH(QString, title);
        // Two overloads of show(), with and without a customization. Both must give the same texts
        // for the same flag.
        QCoro::Task<void> shown = withCustomization
                                      ? HardwareTokenDialog::show(_page, customization(false), forService)
                                      : HardwareTokenDialog::show(_page, forService);
        auto *dialog = _window->findChild<HardwareTokenDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), title);
        QCOMPARE(dialog->messageLabel()->text(),
                 u"If an USB hardware token is used, please make sure that it is inserted correctly."_s);
        QCOMPARE(dialog->continueButton()->text(), u"Continue"_s);
        QCOMPARE(dialog->continueButton()->accessibleName(), u"Continue"_s);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->continueButton());
        act(action, dialog->continueButton());
        // The task carries no value; awaiting it shows that the action ended the dialog and let
        // the caller go on.
        awaitTask(std::move(shown));
        QVERIFY(navigator()->routes().isEmpty());
    }

    // The request's dialogs follow the customized dark-mode rule: dark only when the flag is on and the
    // service has dark variants; their buttons take the service's (dark) base colour. The connectivity
    // dialog and a dialog without customization follow the flag alone, in the palette's colours.
    void dialogColours_data()
    {
        // `dark` is what a dialog with a customization should show: true only if both darkModeFlag
        // and darkCapable are. `base` is the matching service colour.
        QTest::addColumn<bool>("darkModeFlag");
        QTest::addColumn<bool>("darkCapable");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("base");
        QTest::newRow("light") << false << true << false << serviceColour;
        QTest::newRow("dark") << true << true << true << serviceColourDark;
        // The row that separates the two rules: the dialogs with a customization stay light with
        // the light base colour, while the two without one turn dark.
        QTest::newRow("dark flag, service without dark variants") << true << false << false << serviceColour;
    }
    void dialogColours()
    {
        QFETCH(bool, darkModeFlag);
        QFETCH(bool, darkCapable);
        QFETCH(bool, dark);
        QFETCH(QColor, base);
        // Must be set before the dialogs below are built, as they are given no dark argument and
        // have to take the flag from here.
        setDarkModeOn(darkModeFlag);
        const ClientCustomization service = customization(darkCapable);

        UpdateDialog update(service);
        QCOMPARE(update.backgroundColor(), KyvColors::pageBackground(dark));
        QCOMPARE(textColour(update.titleLabel()), KyvColors::foreground(dark));
        QCOMPARE(textColour(update.messageLabel()), KyvColors::secondaryText(dark));
        QCOMPARE(update.cancelButton()->look().outline, base);
        QCOMPARE(update.cancelButton()->look().foreground, base);
        // Filled with the page's colour, not transparent like the Cancel button of
        // ConfirmationDialog.
        QCOMPARE(update.cancelButton()->look().background, KyvColors::pageBackground(dark));
        QCOMPARE(update.updateButton()->look().background, base);
        QCOMPARE(update.updateButton()->look().foreground, KyvColors::onAccent(dark));

        HardwareTokenDialog hardware(service, true);
        QCOMPARE(hardware.backgroundColor(), KyvColors::pageBackground(dark));
        QCOMPARE(hardware.continueButton()->look().background, base);

        // The argument does not ask for dark colours: in the light row this dialog is expected to
        // be light.
        HardwareTokenDialog plain(true);
        QCOMPARE(plain.backgroundColor(), KyvColors::pageBackground(darkModeFlag));
        QCOMPARE(plain.continueButton()->look().background, KyvColors::accent(darkModeFlag));

        // Built without an argument it follows the flag, whereas noConnectionDialogResultMap()
        // passes a value of its own.
        NoConnectionDialog noConnection;
        QCOMPARE(noConnection.backgroundColor(), KyvColors::pageBackground(darkModeFlag));
        QCOMPARE(textColour(noConnection.titleLabel()), KyvColors::foreground(darkModeFlag));
        QCOMPARE(noConnection.cancelButton()->look().outline, KyvColors::accent(darkModeFlag));
        QCOMPARE(noConnection.cancelButton()->look().foreground, KyvColors::accent(darkModeFlag));
        QCOMPARE(noConnection.retryButton()->look().background, KyvColors::accent(darkModeFlag));
        QCOMPARE(noConnection.retryButton()->look().foreground, KyvColors::onAccent(darkModeFlag));
    }

    // The lock warning's texts and buttons, with and without a cancel button and a further note. Skip
    // and Cancel close it with the host's current answer; only Cancel ends the request.
    void lockWarningLeaves_data()
    {
        // Decides the leave button's text, "Cancel" or "Skip", and with it the `cancel` value of
        // the result.
        QTest::addColumn<bool>("showCancelButton");
        QTest::addColumn<QString>("additionalNote"); // empty: none
        QTest::addColumn<bool>("deviceSecure");
        // The four rows pair both values of showCancelButton with both values of deviceSecure, so
        // a mix-up of the two result fields would show.
        QTest::newRow("skip, no note") << false << QString() << false;
        QTest::newRow("skip, note, secured meanwhile")
            << false << u"Note: Deactivating the screen lock may have invalidated keys."_s << true;
        QTest::newRow("cancel, note")
            << true << u"A screen lock is mandatory for the service Demo Bank."_s << false;
        QTest::newRow("cancel, no note") << true << QString() << true;
    }
    void lockWarningLeaves()
    {
        QFETCH(bool, showCancelButton);
        QFETCH(QString, additionalNote);
        QFETCH(bool, deviceSecure);
        _host->deviceSecure = deviceSecure;
        // A QString column cannot say "absent", so the empty string stands for it and becomes
        // nullopt.
        const std::optional<QString> note =
            additionalNote.isEmpty() ? std::nullopt : std::optional<QString>(additionalNote);
        QCoro::Task<DeviceLockWarningResult> shown =
            DeviceLockWarningScreen::show(_page, note, showCancelButton);
        auto *screen = _window->findChild<DeviceLockWarningScreen *>();
        QVERIFY(screen);
        QVERIFY(navigator()->currentPage() == screen);
        QCOMPARE(screen->titleBar()->title(), u"Missing Screen Lock"_s);
        // The title bar offers no button at its left, which fits the back action doing nothing on
        // this screen.
        QCOMPARE(screen->titleBar()->leading(), TitleBar::Leading::None);
        QCOMPARE(screen->noteLabel()->text(),
                 u"There is no screen lock set up on this device, which means your digital identity is "
                 u"not optimally protected."_s);
        if (note) {
            QVERIFY(screen->additionalNoteLabel());
            QCOMPARE(screen->additionalNoteLabel()->text(), *note);
            QVERIFY(screen->additionalNoteLabel()->isVisible());
            // The further note starts below the last pixel row of the warning, so the two labels
            // do not overlap.
            QVERIFY(screen->additionalNoteLabel()->y() > screen->noteLabel()->geometry().bottom());
        } else {
            // Looked up by object name to show that the label was never created, which is more
            // than being hidden.
            QVERIFY(!screen->findChild<QLabel *>(u"deviceLockWarningAdditionalNote"_s));
        }
        QCOMPARE(screen->leaveButton()->text(), showCancelButton ? u"Cancel"_s : u"Skip"_s);
        QCOMPARE(screen->configureButton()->text(), u"Configure now"_s);
        QTRY_COMPARE(QApplication::focusWidget(), screen->configureButton());

        // The back action does nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // true means that the back action was taken care of, not that something closed: the screen
        // swallows it and stays on top.
        QVERIFY(navigator()->back());
        // Lets any close started by Escape or by back() run its course, so the checks below would
        // notice it.
        QCoreApplication::processEvents();
        QVERIFY(!shown.isReady());
        QCOMPARE(navigator()->topRoute(), screen);
        // Nothing has been asked so far: the screen asks for the lock state when it is left, not
        // when it is shown.
        QVERIFY(_host->calls.isEmpty());

        QTest::mouseClick(screen->leaveButton(), Qt::LeftButton);
        const DeviceLockWarningResult result = awaitTask(std::move(shown));
        QCOMPARE(result.isDeviceSecure, deviceSecure);
        // One button serves both cases, so leaving counts as cancelling exactly when it was shown
        // as "Cancel".
        QCOMPARE(result.cancel, showCancelButton);
        // Exactly one call: leaving asks for the lock state once and does not open the settings.
        QCOMPARE(_host->calls, QStringList{u"isDeviceSecure"_s});
        QVERIFY(navigator()->routes().isEmpty());
    }

    // Configure now (or Enter) opens the lock settings; the screen closes as Skip does only when they
    // were opened, and stays otherwise.
    void lockWarningConfigureNow_data()
    {
        // What the host reports for the first try. The test lets a second try succeed, so every
        // row ends with the screen closed.
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("action");
        QTest::newRow("opened") << true << u"click"_s;
        QTest::newRow("opened by enter") << true << u"enter"_s;
        QTest::newRow("not opened") << false << u"click"_s;
    }
    void lockWarningConfigureNow()
    {
        QFETCH(bool, opened);
        QFETCH(QString, action);
        _host->lockSettingsOpened = opened;
        _host->deviceSecure = true;
        // Shown with a cancel button, so that `cancel` being false below really sets configuring
        // apart from cancelling.
        QCoro::Task<DeviceLockWarningResult> shown = DeviceLockWarningScreen::show(_page, std::nullopt, true);
        auto *screen = _window->findChild<DeviceLockWarningScreen *>();
        QVERIFY(screen);
        QTRY_COMPARE(QApplication::focusWidget(), screen->configureButton());
        act(action, screen->configureButton());
        if (!opened) {
            // Only the settings call is in the list: since they did not open, the screen has not
            // gone on to ask for the lock state.
            QTRY_COMPARE(_host->calls, QStringList{u"openLockscreenSettings"_s});
            QCoreApplication::processEvents();
            QVERIFY(!shown.isReady());
            QCOMPARE(navigator()->topRoute(), screen);
            // The screen still answers: the user can try again or leave.
            _host->lockSettingsOpened = true;
            screen->configureButton()->click();
        }
        const DeviceLockWarningResult result = awaitTask(std::move(shown));
        QCOMPARE(result.isDeviceSecure, true);
        QCOMPARE(result.cancel, false);
        // The lock state is asked after the settings were opened, so a lock set up there can count
        // in the result.
        QCOMPARE(_host->calls.last(), u"isDeviceSecure"_s);
        // One request if the first try opened the settings, two if it failed and was repeated.
        QCOMPARE(_host->calls.count(u"openLockscreenSettings"_s), opened ? 1 : 2);
    }

    // The upper area takes 70 % of the window's height and follows it; picture, gap and warning share
    // the row as 3 : 1 : 9 and the buttons the bottom row as 8 : 1 : 8, 30 above the edge. A note too
    // long for the area scrolls, and the warning keeps the room it needs beside the scroll bar.
    void lockWarningGeometry()
    {
        // 41 characters repeated 40 times give 1640, enough to overflow the upper area and make it
        // scroll.
        const QString longNote = u"A further note that takes several lines. "_s.repeated(40);
        QCoro::Task<DeviceLockWarningResult> shown = DeviceLockWarningScreen::show(_page, longNote, false);
        auto *screen = _window->findChild<DeviceLockWarningScreen *>();
        QVERIFY(screen);
        // More content below means that the note does overflow; the checks on the narrowed text
        // only make sense then.
        QTRY_VERIFY(screen->upperArea()->onBottom());
        QLabel *note = screen->noteLabel();
        // heightForWidth() is the height the wrapped text needs at the label's real width. A
        // smaller label would cut off its last lines.
        QVERIFY2(note->height() >= note->heightForWidth(note->width()),
                 qPrintable(u"%1 < %2"_s.arg(note->height()).arg(note->heightForWidth(note->width()))));
        // 70 % of the window's 700 is 490.
        QTRY_COMPARE(screen->upperArea()->height(), 490);
        QCOMPARE(screen->upperArea()->y(), TitleBar::barHeight);
        // Compares the button's lowest pixel row, mapped to the screen. On a screen 700 high that
        // is row 669, which leaves rows 670 to 699, 30 in all, below it.
        QCOMPARE(
            screen->configureButton()->mapTo(screen, QPoint(0, screen->configureButton()->height() - 1)).y(),
            screen->height() - 30 - 1);
        QVERIFY(qAbs(screen->leaveButton()->width() - screen->configureButton()->width()) <= 1);
        const int gap = screen->configureButton()->x() - screen->leaveButton()->geometry().right() - 1;
        // Gap and button are 1 : 8, so eight gaps should make one button. A gap rounded by one
        // pixel shifts the product by 8, hence the tolerance: a gap of 30 allows widths from 232
        // to 248.
        QVERIFY2(qAbs(gap * 8 - screen->leaveButton()->width()) <= 8, qPrintable(QString::number(gap)));
        const int icon = screen->lockIcon()->width();
        const int text = screen->noteLabel()->width();
        // 3 : 9 makes the text three times as wide as the picture, with room for rounding: a
        // picture of 100 allows 291 to 309.
        QVERIFY2(qAbs(icon * 3 - text) <= 9, qPrintable(u"%1 : %2"_s.arg(icon).arg(text)));

        _window->resize(600, 800);
        // 70 % of 800 is 560, so the share is worked out anew when the window changes.
        QTRY_COMPARE(screen->upperArea()->height(), 560);
        QCOMPARE(
            screen->configureButton()->mapTo(screen, QPoint(0, screen->configureButton()->height() - 1)).y(),
            screen->height() - 30 - 1);

        // A low window keeps the buttons in view below a smaller upper area.
        _window->resize(400, 300);
        // 70 % would be 210 here, but no exact share is asked for: the area must end above the
        // buttons and keep more than 100.
        QTRY_COMPARE(screen->height(), 300);
        QCOMPARE(
            screen->configureButton()->mapTo(screen, QPoint(0, screen->configureButton()->height() - 1)).y(),
            screen->height() - 30 - 1);
        QVERIFY(screen->upperArea()->geometry().bottom() <
                screen->configureButton()->mapTo(screen, QPoint()).y());
        QVERIFY(screen->upperArea()->height() > 100);

        // Leaves through Skip, so that the task can finish before the window is destroyed.
        QTest::mouseClick(screen->leaveButton(), Qt::LeftButton);
        awaitTask(std::move(shown));
    }

    // The lock warning is drawn in the palette chosen by the dark-mode flag; the warning is red.
    void lockWarningColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void lockWarningColours()
    {
        QFETCH(bool, dark);
        // Set before the screen is built, since its constructor gets only the note and the cancel
        // flag.
        setDarkModeOn(dark);
        auto *screen = new DeviceLockWarningScreen(u"Further note"_s, false);
        QCoro::Task<std::optional<QVariant>> shown = navigator()->push(screen);
        // The colours below are partly read from grabbed pictures, so the screen is given time to
        // appear first.
        QTRY_VERIFY(screen->isVisible());
        QCOMPARE(screen->palette().color(QPalette::Window), KyvColors::pageBackground(dark));
        const QImage bar = screen->titleBar()->grab().toImage();
        // A pixel close to the corner, to read the bar's background and not its title.
        QCOMPARE(bar.pixelColor(2, 2), KyvColors::titleBarBackground(dark));
        QCOMPARE(screen->titleBar()->foregroundColor(), KyvColors::foreground(dark));
        // Inside the circle, beside the picture.
        QWidget *icon = screen->lockIcon();
        const QImage circle = icon->grab().toImage();
        const QPoint centre = icon->rect().center();
        QCOMPARE(circle.pixelColor(centre.x(), centre.y() - 32), KyvColors::titleBarBackground(dark));
        // The red is the same in light and dark mode, while the further note follows the flag.
        QCOMPARE(textColour(screen->noteLabel()), KyvColors::color(KyvColors::errorRed));
        QCOMPARE(textColour(screen->additionalNoteLabel()), KyvColors::secondaryText(dark));
        QCOMPARE(screen->leaveButton()->look().outline, KyvColors::accent(dark));
        QCOMPARE(screen->configureButton()->look().background, KyvColors::accent(dark));
        QCOMPARE(screen->configureButton()->look().foreground, KyvColors::onAccent(dark));
        // The result is thrown away, so an empty map will do; closing is needed for the awaited
        // task to end.
        screen->close(QVariantMap{});
        awaitTask(std::move(shown));
    }
};

KYV_TEST_MAIN(TestRequestDialogs)
#include "test_request_dialogs.moc"
