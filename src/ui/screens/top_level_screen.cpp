#include "ui/screens/top_level_screen.h"

#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/drawer/material_drawer.h"
#include "ui/widgets/page_frame.h"

using namespace Qt::StringLiterals;

TopLevelScreen::TopLevelScreen(MaterialDrawer *drawer, const LocalizedText &title, bool dark, QWidget *parent)
    : FramedScreen(title, dark, TitleBar::Leading::Menu, parent), _drawer(drawer)
{
    connect(frame(), &PageFrame::menuRequested, this, &TopLevelScreen::openDrawer);
}

void TopLevelScreen::onBack()
{
    if (_drawer && _drawer->isOpen()) {
        _drawer->closePanel();
        return;
    }
    if (_drawer)
        _drawer->goToHomeScreen(this);
    else
        FramedScreen::onBack();
}

void TopLevelScreen::openDrawer()
{
    if (_drawer)
        _drawer->openIn(this, frame()->titleBar()->leadingButton());
}
