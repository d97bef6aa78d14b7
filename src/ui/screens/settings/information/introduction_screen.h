#pragma once

#include "platform/kyv_client.h"
#include "ui/screen.h"

#include <QList>
#include <QString>

#include <functional>

class IntroductionPage;
class KyvButton;
class PageIndicator;
class PageView;

// The introduction: three pages (what the app is for, how it protects the user's identity, how easy it
// is) that the user swipes through, on the page background without a title bar. Below them the dots of
// the page indicator and two buttons: on the left "Skip" while the pager stands exactly on the first page
// and "Previous" anywhere else; on the right "Finish" while it stands exactly on the last page and "Next"
// anywhere else. Previous and Next move by one page in 500 ms; so do the Left and Right arrow keys.
//
// It closes (with true) only through Skip or Finish. The back action (Escape) moves to the previous page
// and does nothing on the first. The keyboard starts on the right-hand button.
class IntroductionScreen : public Screen
{
    Q_OBJECT

public:
    static constexpr int pageAnimationMs = 500;

    explicit IntroductionScreen(bool dark = darkModeOn(), QWidget *parent = nullptr);

    PageView *pager() const { return _pager; }
    QList<IntroductionPage *> pages() const { return _pages; }
    PageIndicator *indicator() const { return _indicator; }
    KyvButton *leftButton() const { return _left; }
    KyvButton *rightButton() const { return _right; }
    const QString &leftButtonText() const { return _leftButtonText; }
    const QString &rightButtonText() const { return _rightButtonText; }

    void onBack() override;
    // Enter that no button took (on a page's text) acts as the right-hand button.
    void onAccept() override;
    QWidget *initialFocusWidget() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sets both buttons' texts and actions for the pager's present position.
    void _updateButtonBarTextsAndActions();
    void _previousPage();
    void _nextPage();
    void _close();

    PageView *_pager;
    QList<IntroductionPage *> _pages;
    PageIndicator *_indicator;
    KyvButton *_left;
    KyvButton *_right;
    QString _leftButtonText;
    QString _rightButtonText;
    std::function<void()> _leftButtonAction;
    std::function<void()> _rightButtonAction;
};
