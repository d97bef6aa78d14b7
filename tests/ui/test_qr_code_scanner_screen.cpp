// The QR-code scanner: the first code with text ends it; a request link opens the request screen in its
// place, anything else closes it and shows the invalid-code dialog. Codes without text are skipped, and
// the log keeps a long code only shortened.
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "support/await_task.h"
#include "support/fake_code_scanner.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/home/qr_code_scanner_screen.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/qr_code_scanner_overlay.h"
#include "ui/widgets/title_bar.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"
#include "utils/settings/app_settings.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestQrCodeScannerScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeCodeScanner> _scanner;
    std::unique_ptr<MainWindow> _window;
    QrCodeScannerScreen *_screen = nullptr;
    ScreenOutcome _outcome;

    // The scanner on top of the window, running.
    bool openScanner()
    {
        _screen = new QrCodeScannerScreen(false);
        pushScreen(_window->navigator(), _screen, _outcome);
        return waitForTopRoute<QrCodeScannerScreen>(_window->navigator()) &&
               QTest::qWaitFor([&] { return _scanner->isRunning(); });
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveConnectivityCheck(false));
        _scanner = std::make_unique<FakeCodeScanner>();
        QVERIFY(showTestWindow(_window));
    }

    void cleanup()
    {
        closeTestWindow(_window);
        _scanner.reset();
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("request");
        QTest::newRow("request link") << u"s-kyv://x?p=1"_s << true;
        QTest::newRow("scheme in capitals") << u"S-KYV://x?p=1"_s << true;
        QTest::newRow("blanks around the link") << u"  s-kyv://x?p=1\n"_s << true;
        QTest::newRow("web address") << u"https://example.com/login?p=1"_s << false;
        QTest::newRow("plain text") << u"hello world"_s << false;
        QTest::newRow("scheme alone") << u"s-kyv"_s << false;
    }

    // A request link replaces the scanner by the request screen for that link (which here fails on the
    // link's content and shows its own dialog above it); anything else closes the scanner and shows
    // 700005 with the catalogue's texts. Either way the scanner stops, and a code that follows changes
    // nothing.
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(bool, request);
        QVERIFY(openScanner());
        Navigator *navigator = _window->navigator();
        _scanner->show(code);
        _scanner->show(u"https://example.com/second"_s);
        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(!_outcome->has_value());
        QCOMPARE(_scanner->stops, 1);
        QVERIFY(!_scanner->isRunning());
        if (request) {
            auto *screen = waitForTopRoute<RequestHandlerScreen>(navigator);
            QVERIFY(screen);
            QCOMPARE(screen->uri(), QUrl(u"s-kyv://x?p=1"_s));
            QCOMPARE(navigator->routes().first(), screen);
            // The request runs to its end: its failure dialog, then the screen closes.
            auto *dialog = waitForTopRoute<KyvDialog>(navigator);
            QVERIFY(dialog);
            QCOMPARE(navigator->routes().size(), 2);
            QTest::keyClick(dialog, Qt::Key_Return);
            QTRY_VERIFY(navigator->routes().isEmpty());
        } else {
            auto *dialog = waitForTopRoute<KyvDialog>(navigator);
            QVERIFY(dialog);
            QCOMPARE(dialog->titleLabel()->text(), KYVErrors::of().getTitle(700005));
            QCOMPARE(dialog->messageLabel()->text(), KYVErrors::of().getMessage(700005) + u" 700005"_s);
            QCOMPARE(navigator->routes().size(), 1); // the dialog alone: the scanner is gone
            QTest::keyClick(dialog, Qt::Key_Return);
            QTRY_VERIFY(navigator->routes().isEmpty());
        }
    }

    // Codes without text are skipped and the scanner goes on.
    void codeWithoutTextIsSkipped()
    {
        QVERIFY(openScanner());
        _scanner->show(QString());
        _scanner->show(u""_s);
        QCoreApplication::processEvents();
        QVERIFY(!_outcome.has_value());
        QVERIFY(_scanner->isRunning());
        QCOMPARE(_window->navigator()->topRoute(), _screen);
    }

    // An invalid code of 25 characters is logged at error level as its first 10 characters, "..." and
    // its last 10, and never whole; texts below 21 characters stay whole.
    void longCodeIsLoggedShortened()
    {
        QCOMPARE(QrCodeScannerScreen::_shortString(u"12345678901234567890"_s), u"12345678901234567890"_s);
        QCOMPARE(QrCodeScannerScreen::_shortString(u"123456789012345678901"_s), u"1234567890...2345678901"_s);

        const QString code = u"ABCDEFGHIJ12345KLMNOPQRST"_s;
        LogCapture log;
        QVERIFY(openScanner());
        _scanner->show(code);
        QVERIFY(waitForTopRoute<KyvDialog>(_window->navigator()));
        const QStringList errors = log.records(u"ERROR"_s);
        QVERIFY2(errors.contains(u"[QrCodeScannerScreen] Error while reading QR-Code. Invalid uri: "
                                 u"ABCDEFGHIJ...KLMNOPQRST"_s),
                 qPrintable(errors.join(u'\n')));
        QVERIFY(errors.contains(u"[QrCodeScannerScreen] INVALID_QR_CODE (700005)"_s));
        QVERIFY(log.hasStackTraceAfter(u"Invalid uri: "_s));
        QVERIFY(log.records(u"DEBUG"_s).contains(u"[QrCodeScannerScreen] Starting to scan QR Code..."_s));
        QVERIFY(!log.text().contains(code));
    }

    // The title bar, the dark picture area and the scan window of 250 × 250 in its centre; the back
    // arrow, the one control, has the keyboard and a name, and closes the scanner, which stops.
    void looksAndBack()
    {
        _window->resize(412, 915);
        QVERIFY(openScanner());
        QCOMPARE(_screen->frame()->titleBar()->title(), u"Scan QR-Code"_s);
        QrCodeScannerOverlay *overlay = _screen->overlay();
        QTRY_COMPARE(overlay->size(), _screen->preview()->size());
        QCOMPARE(overlay->scanWindow().size(), QSize(250, 250));
        QVERIFY((overlay->scanWindow().center() - overlay->rect().center()).manhattanLength() <= 1);
        auto *back = static_cast<QWidget *>(_screen->frame()->titleBar()->leadingButton());
        QTRY_COMPARE(QApplication::focusWidget(), back);
        QCOMPARE(back->accessibleName().isEmpty(), false);
        QTest::keyClick(back, Qt::Key_Return);
        QTRY_VERIFY(_outcome.has_value());
        QVERIFY(!_scanner->isRunning());
    }
};

KYV_TEST_MAIN(TestQrCodeScannerScreen)
#include "test_qr_code_scanner_screen.moc"
