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
// It makes a navigation drawer of its own each time it is built. Ctrl+M opens the drawer too (the page
// frame's menu shortcut).
class DesktopHomeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopHomeScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    MaterialDrawer *drawer() const { return _drawer; }
    TitleBar *titleBar() const;
    LogoDisc *logoDisc() const { return _logo; }
    QLabel *hintLabel() const { return _hint; }

    void openDrawer();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MaterialDrawer *_drawer;
    PageFrame *_frame;
    QWidget *_body;
    LogoDisc *_logo;
    QLabel *_hint;
};
