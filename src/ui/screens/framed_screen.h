#pragma once

#include "ui/screen.h"
#include "ui/widgets/title_bar.h"

class PageFrame;

// A screen in the standard page frame: the title bar (by default with the back arrow, which runs the
// back action) above the page's body. The title is also the screen's accessible name; both follow the
// language.
class FramedScreen : public Screen
{
    Q_OBJECT

public:
    FramedScreen(const LocalizedText &title, bool dark, TitleBar::Leading leading = TitleBar::Leading::Back,
                 QWidget *parent = nullptr);

    PageFrame *frame() const { return _frame; }
    bool isDark() const { return _dark; }

private:
    bool _dark;
    PageFrame *_frame;
};
