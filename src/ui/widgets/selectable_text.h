#pragma once

#include "ui/styles/text_style.h"

#include <QWidget>

class QTextEdit;

// Text for the user to select and copy (a file path, an address): it wraps anywhere, so a long text
// without blanks stays inside its width, and it is exactly as tall as the text. Tab reaches it and a ring
// shows while it has the keyboard focus; the arrow keys with Shift select, Ctrl+C copies. Screen readers
// hear the text as its name. The text is shown as it is, never read as markup.
class SelectableText : public QWidget
{
    Q_OBJECT

public:
    SelectableText(const QString &text, const TextStyle &style, bool dark,
                   Qt::Alignment alignment = Qt::AlignCenter, QWidget *parent = nullptr);

    QString text() const;
    QTextEdit *editor() const { return _editor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *_editor;
    QColor _ringColor;
    bool _focusVisible = false;
};
