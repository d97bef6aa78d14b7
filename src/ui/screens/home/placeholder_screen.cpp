#include "ui/screens/home/placeholder_screen.h"

#include "ui/styles/styles.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/ui_texts.h"

#include <QLabel>

using namespace Qt::StringLiterals;

PlaceholderScreen::PlaceholderScreen(MaterialDrawer *drawer, const LocalizedText &title, bool dark,
                                     QWidget *parent)
    : TopLevelScreen(drawer, title, dark, parent), _message(new QLabel)
{
    LanguageBinding::setText(_message, UiTexts::notYetAvailable);
    setObjectName(u"placeholderScreen"_s);
    _message->setObjectName(u"placeholderMessage"_s);
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setTextFormat(Qt::PlainText);
    Styles::body(dark).applyTo(_message);
    frame()->setContent(_message);
}
