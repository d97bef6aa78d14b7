#pragma once

#include "platform/kyv_client.h"

#include <QWidget>

class KyvButton;
class LogoDiscButton;
class MaterialDrawer;
class PageFrame;
class QLabel;
class TitleBar;

// The phone's home page: the title bar "Scan QR-Code" with the menu button, the scanner's disc (which
// opens the QR-code scanner too) above the line that explains what scanning is for, and at the bottom the
// button that opens the scanner. The menu button opens the window's drawer. Ctrl+M opens the drawer too (the
// page frame's menu shortcut).
class MobileHomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MobileHomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The window's drawer; null until the page is shown by a navigator.
    MaterialDrawer *drawer() const;
    TitleBar *titleBar() const;
    LogoDiscButton *scannerDisc() const { return _disc; }
    QLabel *informationLabel() const { return _information; }
    KyvButton *scanButton() const { return _scan; }

    void openDrawer();
    // Pushes the QR-code scanner above the home screen.
    void openQrCodeScannerScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool _dark;
    PageFrame *_frame;
    QWidget *_body;
    LogoDiscButton *_disc;
    QWidget *_informationBox;
    QLabel *_information;
    KyvButton *_scan;
};
