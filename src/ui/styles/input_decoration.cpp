/*
 * Pushes the border flag and inner margins onto a text entry, with one path for QLineEdit and
 * another for QFrame-based widgets such as the multi-line editors.
 */
#include "ui/styles/input_decoration.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void InputDecoration::applyTo(QWidget *entry) const
{
    if (auto *line = qobject_cast<QLineEdit *>(entry)) {
        line->setFrame(hasBorder);
        line->setTextMargins(contentPadding);
        return;
    }
    if (auto *frame = qobject_cast<QFrame *>(entry)) {
        if (!hasBorder)
            frame->setFrameShape(QFrame::NoFrame);
        frame->setContentsMargins(contentPadding);
        // The document's own margin would add to the contents margins, so it is zeroed.
        if (auto *text = qobject_cast<QTextEdit *>(entry))
            text->document()->setDocumentMargin(0);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(entry))
            plain->document()->setDocumentMargin(0);
    }
}
