#include "ui/widgets/qr_code_scanner_overlay.h"

#include "ui/styles/kyv_colors.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

QrCodeScannerOverlay::QrCodeScannerOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"qrCodeScannerOverlay"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect QrCodeScannerOverlay::scanWindow() const
{
    return {(width() - windowSide) / 2, (height() - windowSide) / 2, windowSide, windowSide};
}

void QrCodeScannerOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterPath veil;
    veil.addRect(rect());
    QPainterPath clear;
    clear.addRect(scanWindow());
    painter.fillPath(veil.subtracted(clear), KyvColors::withOpacity(KyvColors::black, 0.5));
}
