#pragma once

#include <QPointer>
#include <QWidget>

class Navigator;
class Screen;

// The navigation drawer: a side panel over the shown top-level screen (header with the logo, the menu of
// top-level screens, a footer button), and the navigation between those screens, which keeps the stack
// flat: above the home screen there is at most one top-level screen.
//
// One drawer is made by the home screen and handed to every top-level screen it opens, so that they all
// share `currentScreen()`. The panel is shown inside whichever of them asks for it (`openIn`).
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

    explicit MaterialDrawer(QWidget *parent = nullptr);

    Target currentScreen() const { return _currentScreen; }

    // Pops the shown top-level screen (if any) from the navigator of `context`; the home screen is then
    // current. The top-level screens call it for their back action.
    void goToHomeScreen(QWidget *context);
    // Opens `target` from `context`: pushed above the home screen, in place of another top-level screen,
    // or nothing when it is already shown.
    void goTo(Target target, QWidget *context);

    // Shows the panel over `page` (a top-level screen or the home screen) with the keyboard focus on
    // its first entry; `returnFocusTo` gets the focus back when the panel closes.
    void openIn(QWidget *page, QWidget *returnFocusTo = nullptr);
    void closePanel();
    bool isOpen() const;

signals:
    void currentScreenChanged(MaterialDrawer::Target target);

private:
    Screen *_makeScreen(Target target);

    Target _currentScreen = Target::HomeScreen;
    QPointer<QWidget> _returnFocusTo;
};
