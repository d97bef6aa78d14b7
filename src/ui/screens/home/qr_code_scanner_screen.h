#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QrCodeScannerOverlay;

// The phone's QR-code scanner: the title bar "Scan QR-Code" with the back arrow above the camera picture
// (a dark area where there is no camera) under the overlay with its scan window. The first code with text
// ends the scanner: a request link ("s-kyv", in any letter case) replaces it by the request screen; any
// other text closes it and shows the invalid-code dialog (700005). Codes without text are skipped.
//
// The camera's scanner (CodeScanner::current()) runs from the first showing until the screen closes.
class QrCodeScannerScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit QrCodeScannerScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);
    ~QrCodeScannerScreen() override;

    QWidget *preview() const { return _preview; }
    QrCodeScannerOverlay *overlay() const { return _overlay; }

    // A text for the log: whole below 21 characters, else its first 10, "..." and its last 10.
    static QString _shortString(const QString &text);

protected:
    void afterFirstShow() override;

private:
    void _onDetect(const QString &text);
    void _openRequestHandlerScreen(const QString &text);
    void _handleInvalidUri();
    void _stopScanner();

    QWidget *_preview;
    QrCodeScannerOverlay *_overlay;
    bool _scanning = false;
};
