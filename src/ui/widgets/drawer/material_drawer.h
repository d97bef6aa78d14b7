#pragma once

#include "platform/kyv_client.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomDrawerButton;
class KyvButton;
class KyvIconButton;
class QLabel;
class Screen;

// The navigation drawer: a side panel over the shown page (header with the logo, the menu of the
// top-level screens, a footer button) behind which the rest of the page is dimmed, and the navigation
// between those screens, which keeps the stack flat: above the home screen there is at most one
// top-level screen.
//
// A window has one drawer: an overlay of its navigator, made on first use (`of`) and owned by the
// navigator, which outlives every screen. The home screen and every top-level screen it opens use that
// one drawer, so that they all share `currentScreen()`; the panel is shown over whichever page asks for
// it (`openIn`) without ever leaving its owner.
//
// Keyboard: Up and Down move between the entries, Tab and Shift+Tab go round the panel's controls,
// Escape or a click beside the panel closes it and gives the focus back to where it came from.
class MaterialDrawer : public QWidget
{
    Q_OBJECT

public:
    // The top-level screens the drawer leads to.
    enum class Target
    {
        HomeScreen,
        TokensScreen,
        PendingTransactionsScreen,
        ActivityHistoryScreen,
        SettingsScreen
    };
    Q_ENUM(Target)

    static constexpr double widthFraction = 0.84;
    static constexpr int footerHeight = 80;

    explicit MaterialDrawer(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The drawer of the navigator that shows `context`, made on first use as that navigator's child;
    // null where `context` is not shown by a navigator.
    static MaterialDrawer *of(const QWidget *context, bool dark = darkModeOn());

    Target currentScreen() const { return _currentScreen; }

    // Pops the shown top-level screen (if any) from the navigator of `context`; the home screen is then
    // current. The top-level screens call it for their back action.
    void goToHomeScreen(QWidget *context);
    // Opens `target` from `context`: pushed above the home screen, in place of another top-level screen,
    // or nothing when it is already shown.
    void goTo(Target target, QWidget *context);

    // Shows the panel over `page` (a top-level screen or the home screen) with the keyboard focus on
    // its first entry; `returnFocusTo` gets the focus back when the panel closes. The panel covers the
    // page and follows its size while it is open.
    void openIn(QWidget *page, QWidget *returnFocusTo = nullptr);
    void closePanel();
    bool isOpen() const;

    // The header's height for a screen of `size`: 20 % of its height when it is at least as high as
    // wide, else 30 %.
    static int headerHeightFor(const QSize &size);

    QWidget *panel() const { return _panel; }
    QWidget *header() const { return _header; }
    KyvIconButton *closeButton() const { return _close; }
    const QList<CustomDrawerButton *> &entries() const { return _entries; }
    KyvButton *footerButton() const { return _footerButton; }

signals:
    void currentScreenChanged(MaterialDrawer::Target target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Screen *_makeScreen(Target target);
    // Phones: pushes the QR-code scanner above the home screen, from `context`.
    void _openQrCodeScanner(QWidget *context);
    // Closes the panel, then navigates from the page it was open in.
    void _navigate(Target target);
    QWidget *_buildHeader();
    QWidget *_buildMenu();
    QWidget *_buildFooter();
    void _layoutPanel();
    // Covers the page the panel is open over (its owner's whole area when there is none).
    void _coverPage();
    // Where navigations start from: the page the panel was opened over, else its owner.
    QWidget *_navigationContext() const;
    QList<QWidget *> _focusChain() const;

    bool _dark;
    Target _currentScreen = Target::HomeScreen;
    QPointer<QWidget> _returnFocusTo;
    // The page the panel was last opened over; the page navigations start from.
    QPointer<QWidget> _page;
    QWidget *_panel;
    QWidget *_header = nullptr;
    KyvIconButton *_close = nullptr;
    QLabel *_logo = nullptr;
    QLabel *_name = nullptr;
    QList<CustomDrawerButton *> _entries;
    KyvButton *_footerButton = nullptr;
};
