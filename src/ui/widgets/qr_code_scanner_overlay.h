#pragma once

#include <QWidget>

// The veil over the scanner's camera picture: half-transparent black over the whole picture, with a clear
// square of `windowSide` × `windowSide` in its centre, where the code is to be held. It lets every mouse
// event through to the picture below.
class QrCodeScannerOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int windowSide = 250;

    explicit QrCodeScannerOverlay(QWidget *parent = nullptr);

    // The clear square in this widget's coordinates.
    QRect scanWindow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
