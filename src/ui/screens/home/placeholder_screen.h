#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/top_level_screen.h"

class QLabel;

// A top-level page that this version does not have yet: its title and a line that says so.
class PlaceholderScreen : public TopLevelScreen
{
    Q_OBJECT

public:
    PlaceholderScreen(MaterialDrawer *drawer, const LocalizedText &title, bool dark = darkModeOn(),
                      QWidget *parent = nullptr);

    QLabel *messageLabel() const { return _message; }

private:
    QLabel *_message;
};
