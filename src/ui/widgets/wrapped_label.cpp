#include "ui/widgets/wrapped_label.h"

#include "ui/widgets/language_binding.h"

WrappedLabel::WrappedLabel(const LocalizedText &text, const TextStyle &style, const QString &objectName,
                           QWidget *parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    LanguageBinding::setText(this, text);
    style.applyTo(this);
}
