#include "ui/widgets/transaction/input_fields/password_character_style.h"

#include <QApplication>
#include <QStyleFactory>

PasswordCharacterStyle::PasswordCharacterStyle(QChar shown)
    : QProxyStyle(QStyleFactory::create(QApplication::style() ? QApplication::style()->name() : QString()))
    , _shown(shown)
{}

int PasswordCharacterStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                      QStyleHintReturn *returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return _shown.unicode();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
