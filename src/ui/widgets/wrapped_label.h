#pragma once

#include "ui/styles/text_style.h"

#include <QLabel>

// A label for running text: plain text (never read as markup), wrapped at word boundaries, in a named
// text style.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    WrappedLabel(const QString &text, const TextStyle &style, const QString &objectName = QString(),
                 QWidget *parent = nullptr);
};
