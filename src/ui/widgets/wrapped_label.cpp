#include "ui/widgets/wrapped_label.h"

WrappedLabel::WrappedLabel(const QString &text, const TextStyle &style, const QString &objectName,
                           QWidget *parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
    style.applyTo(this);
}
