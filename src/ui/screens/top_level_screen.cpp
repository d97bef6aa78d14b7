/*
 * Gives a screen the framed page and its link to the drawer: the menu button opens it, and the
 * back action goes through it.
 */
#include "ui/screens/top_level_screen.h"

#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/material_drawer.h"
#include "ui/widgets/page_frame.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TopLevelScreen::TopLevelScreen(MaterialDrawer *drawer, const QString &title, bool dark, QWidget *parent)
    : Screen(parent)
    , _drawer(drawer)
    , _dark(dark)
    , _frame(new PageFrame(title, dark, TitleBar::Leading::Menu))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_frame);
    connect(_frame, &PageFrame::menuRequested, this, &TopLevelScreen::openDrawer);
}

void TopLevelScreen::onBack()
{
    // An open drawer uses up the back action; the next one leads to the home screen.
    if (_drawer && _drawer->isOpen()) {
        _drawer->closePanel();
        return;
    }
    if (_drawer)
        _drawer->goToHomeScreen(this);
    else
        Screen::onBack();
}

void TopLevelScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // The drawer may lie over another screen, so it is fitted only while this one is its parent.
    if (_drawer && _drawer->isOpen() && _drawer->parentWidget() == this)
        _drawer->setGeometry(rect());
}

void TopLevelScreen::openDrawer()
{
    if (_drawer)
        _drawer->openIn(this, _frame->titleBar()->leadingButton());
}
