/*
 * Fills itself with the desktop page and makes a second drawer, which `drawer()` hands out and the
 * desktop page does not get.
 */
#include "ui/screens/home/home_screen.h"

#include "ui/screens/home/desktop_home_screen.h"
#include "ui/widgets/drawer/material_drawer.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomeScreen::HomeScreen(bool dark, QWidget *parent)
    : QWidget(parent), _drawer(new MaterialDrawer(dark, this)), _desktop(new DesktopHomeScreen(dark))
{
    setObjectName(u"homeScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_desktop);
}
