#include "ui/screens/home/qr_code_scanner_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "logic/request_link.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "platform/code_scanner.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/qr_code_scanner_overlay.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"QrCodeScannerScreen"_s);
    return l;
}
} // namespace

QrCodeScannerScreen::QrCodeScannerScreen(bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::scan_qr_code, dark, TitleBar::Leading::Back, parent)
    , _preview(new QWidget)
    , _overlay(new QrCodeScannerOverlay(_preview))
{
    setObjectName(u"qrCodeScannerScreen"_s);
    _preview->setObjectName(u"qrCodeScannerPreview"_s);
    _preview->setAutoFillBackground(true);
    QPalette palette = _preview->palette();
    // Without a camera picture the area stays a dark grey, on which the veil and its window show.
    palette.setColor(QPalette::Window, KyvColors::color(KyvColors::panelGrey));
    _preview->setPalette(palette);
    // The camera picture fills the body and is cropped to it; the veil lies over all of it.
    auto *stack = new QGridLayout(_preview);
    stack->setContentsMargins(0, 0, 0, 0);
    if (QWidget *camera = CodeScanner::current().createPreview(_preview))
        stack->addWidget(camera, 0, 0);
    stack->addWidget(_overlay, 0, 0);
    _overlay->raise();
    frame()->setContent(_preview);
    logger().debug(u"Starting to scan QR Code..."_s);
    connect(this, &Route::closed, this, &QrCodeScannerScreen::_stopScanner);
}

QrCodeScannerScreen::~QrCodeScannerScreen()
{
    _stopScanner();
}

void QrCodeScannerScreen::afterFirstShow()
{
    if (isClosed())
        return;
    CodeScanner &scanner = CodeScanner::current();
    connect(&scanner, &CodeScanner::codeDetected, this, &QrCodeScannerScreen::_onDetect);
    _scanning = true;
    scanner.start();
}

void QrCodeScannerScreen::_stopScanner()
{
    if (!_scanning)
        return;
    _scanning = false;
    CodeScanner &scanner = CodeScanner::current();
    disconnect(&scanner, &CodeScanner::codeDetected, this, &QrCodeScannerScreen::_onDetect);
    scanner.stop();
}

QString QrCodeScannerScreen::_shortString(const QString &text)
{
    if (text.size() < 21)
        return text;
    return text.first(10) + u"..."_s + text.last(10);
}

void QrCodeScannerScreen::_onDetect(const QString &text)
{
    // A scanner reports the code in front of it again with every picture: only the first code with text
    // counts, and the scanner stops there. The code itself may be a secret: the log keeps it shortened.
    if (!_scanning || isClosed() || text.isEmpty())
        return;
    // Another screen over the scanner (a request from a link, say) is not to be replaced by a code.
    if (navigator() && navigator()->topRoute() != this)
        return;
    logger().debug(u"scannedData: "_s + _shortString(text));
    _stopScanner();
    _openRequestHandlerScreen(text);
}

void QrCodeScannerScreen::_openRequestHandlerScreen(const QString &text)
{
    const QUrl uri = RequestLink::parse(text);
    if (!RequestLink::isRequestLink(uri)) {
        logger().error(u"Error while reading QR-Code. Invalid uri: "_s + _shortString(text),
                       StackTrace::current());
        _handleInvalidUri();
        return;
    }
    Navigator *navigator = this->navigator();
    if (!navigator)
        return;
    // The request screen takes the scanner's place and ends by its own logic.
    navigator->pushReplacementDetached(new RequestHandlerScreen(uri));
}

void QrCodeScannerScreen::_handleInvalidUri()
{
    // The scanner closes first; the dialog is shown over what is left.
    Navigator *navigator = this->navigator();
    const bool dark = isDark();
    closeWithoutResult();
    const InvalidQrCodeException exception;
    logger().error(exception.toString());
    if (navigator)
        startDetached(KyvDialog::showAndWait(navigator, ErrorTexts::errorTitle(exception),
                                             ErrorTexts::errorMessage(exception), dark),
                      logger(), u"Invalid QR code"_s);
}
