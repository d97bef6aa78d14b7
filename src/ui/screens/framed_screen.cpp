#include "ui/screens/framed_screen.h"

#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"

#include <QVBoxLayout>

FramedScreen::FramedScreen(const LocalizedText &title, bool dark, TitleBar::Leading leading, QWidget *parent)
    : Screen(parent), _dark(dark), _frame(new PageFrame(title, dark, leading))
{
    LanguageBinding::setAccessibleName(this, title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_frame);
}
