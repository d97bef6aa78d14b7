#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/top_level_screen.h"

class QLabel;

// A page that this version does not have yet: its title and a line that says so. Reached from the drawer
// it is a top-level page with the menu button; as a page below another one (`subPage`) it has a back
// arrow and its back action closes it.
class PlaceholderScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    PlaceholderScreen(MaterialDrawer *drawer, const QString &title, bool dark = darkModeOn(),
                      QWidget *parent = nullptr);

    static PlaceholderScreen *subPage(const QString &title, bool dark = darkModeOn());

    QLabel *messageLabel() const { return _message; }

private:
    QLabel *_message;
};
