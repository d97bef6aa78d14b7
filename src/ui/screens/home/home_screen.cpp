#include "ui/screens/home/home_screen.h"

#include "ui/screens/home/desktop_home_screen.h"
#include "ui/screens/home/mobile_home_screen.h"
#include "ui/widgets/drawer/material_drawer.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomeScreen::HomeScreen(bool dark, QWidget *parent) : QWidget(parent), _dark(dark)
{
    setObjectName(u"homeScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (KyvClient::isMobileClient())
        layout->addWidget(_mobile = new MobileHomeScreen(dark));
    else
        layout->addWidget(_desktop = new DesktopHomeScreen(dark));
}

MaterialDrawer *HomeScreen::drawer() const
{
    return MaterialDrawer::of(this, _dark);
}
