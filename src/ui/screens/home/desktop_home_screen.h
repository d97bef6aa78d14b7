#pragma once

#include "platform/kyv_client.h"

#include <QWidget>

class LogoDisc;
class MaterialDrawer;
class PageFrame;
class QLabel;
class TitleBar;

// The desktop's home page: the title bar "Orvalis" with the menu button, and in the middle the logo in
// its disc above the hint to choose an action from the menu or to start a transaction in the browser.
// The menu button opens the window's drawer (`MaterialDrawer::of`). Ctrl+M opens it too (the page frame's
// menu shortcut).
class DesktopHomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopHomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The window's drawer; null until the page is shown by a navigator.
    MaterialDrawer *drawer() const;
    TitleBar *titleBar() const;
    LogoDisc *logoDisc() const { return _logo; }
    QLabel *hintLabel() const { return _hint; }

    void openDrawer();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool _dark;
    PageFrame *_frame;
    QWidget *_body;
    LogoDisc *_logo;
    QLabel *_hint;
};
