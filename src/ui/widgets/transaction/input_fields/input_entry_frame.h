#pragma once

#include "ui/styles/text_style.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

// The frame around the text entry of a data field.
//
// Outlined (an editable field): a border with corners of radius 4, thin in the normal colour and thick in
// the focused colour while the entry has the keyboard focus; the label rests inside the empty entry (the
// entry's background must be transparent) and floats into a gap of the top border once the entry has the
// focus or holds text. Plain (a read-only
// field): no border, no label and no padding.
//
// Icons (info, show/hide) sit at the right end, inside the right padding; a bar (the strength bar) can lie
// along the bottom edge, whose corners are then square.
class QLineEdit;
class QPlainTextEdit;

class InputEntryFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumBoxHeight = 50;
    static constexpr qreal cornerRadius = 4;

    // `editor` is a QLineEdit or QPlainTextEdit; the frame takes it as its child.
    explicit InputEntryFrame(QWidget *editor, QWidget *parent = nullptr);

    // An outlined frame around a one-line entry outside the data fields (a search, a name): the border
    // white (dark) or panel grey (light), accent while focused; the entry drawn without its own frame and
    // background.
    static InputEntryFrame *outlining(QLineEdit *entry, bool dark);
    // The same around a multi-line entry, padded 12 at the sides and 15 above and below.
    static InputEntryFrame *outlining(QPlainTextEdit *entry, bool dark);

    QWidget *editor() const { return _editor; }

    void setOutlined(bool outlined);
    bool isOutlined() const { return _outlined; }
    void setLabel(const QString &label, const TextStyle &style);
    const QString &label() const { return _label; }
    // True while the label sits in the top border (outlined only).
    bool isLabelFloating() const;
    void setBorderColors(const QColor &normal, const QColor &focused);
    // The border colour drawn now: the focused colour while the entry has the focus.
    QColor currentBorderColor() const;
    // Space between the border and the text; the right side holds the icons.
    void setContentPadding(const QMargins &padding);
    const QMargins &contentPadding() const { return _padding; }
    void addTrailingWidget(QWidget *widget);
    // Qt::AlignVCenter (default) or Qt::AlignTop for the icons.
    void setTrailingAlignment(Qt::Alignment alignment);
    void setBottomBar(QWidget *bar);
    bool hasSquareBottomCorners() const { return _bottomBar != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The outlined frame of outlining(): transparent entry, border colours of the palette.
    static InputEntryFrame *_outliningFrame(QWidget *entry, bool dark, const QMargins &padding);

    bool _multiLine() const;
    bool _editorEmpty() const;
    int _notch() const;
    int _editorHeight() const;
    int _boxHeight() const;
    void _layoutChildren();
    void _updateLabelState();

    QWidget *_editor;
    bool _outlined = true;
    QString _label;
    TextStyle _labelStyle;
    QColor _borderColor;
    QColor _focusedBorderColor;
    QMargins _padding{15, 0, 15, 0};
    QList<QPointer<QWidget>> _trailing;
    Qt::Alignment _trailingAlignment = Qt::AlignVCenter;
    QPointer<QWidget> _bottomBar;
};
