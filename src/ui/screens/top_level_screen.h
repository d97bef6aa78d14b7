#pragma once

#include "ui/screens/framed_screen.h"
#include "ui/widgets/drawer/material_drawer.h"

#include <QPointer>

// A screen reached through the navigation drawer (access keys, activity history, settings): the standard
// page frame with the menu button in the title bar, which opens the drawer (also Ctrl+M). The back action
// does not close the screen; it asks the drawer to go back to the home screen, which keeps the stack flat.
class TopLevelScreen : public FramedScreen
{
    Q_OBJECT

public:
    // `drawer` is the window's drawer, which outlives the screen; it may be null (a screen shown on its
    // own, as in tests): the menu then does nothing and the back action closes the screen.
    TopLevelScreen(MaterialDrawer *drawer, const LocalizedText &title, bool dark, QWidget *parent = nullptr);

    MaterialDrawer *drawer() const { return _drawer; }

    void onBack() override;
    // Opens the drawer over this screen.
    void openDrawer();

private:
    QPointer<MaterialDrawer> _drawer;
};
