#pragma once

#include "ui/styles/text_style.h"

#include "utils/localized_text.h"

#include <QLabel>

// A label for running text: plain text (never read as markup), wrapped at word boundaries, in a named
// text style. The text follows the language.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    WrappedLabel(const LocalizedText &text, const TextStyle &style, const QString &objectName = QString(),
                 QWidget *parent = nullptr);
};
