#include "ui/widgets/transaction/input_fields/input_entry_frame.h"

#include "ui/styles/kyv_colors.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr int bottomBarHeight = 5;
// Clear space on each side of the floating label, and also the distance between an outlined
// frame's right edge and its last icon.
constexpr int labelGap = 4;

} // namespace

InputEntryFrame *InputEntryFrame::outlining(QLineEdit *entry, bool dark)
{
    entry->setFrame(false);
    return _outliningFrame(entry, dark, {12, 0, 12, 0});
}

InputEntryFrame *InputEntryFrame::outlining(QPlainTextEdit *entry, bool dark)
{
    entry->setFrameShape(QFrame::NoFrame);
    entry->viewport()->setAutoFillBackground(false);
    return _outliningFrame(entry, dark, {12, 15, 12, 15});
}

InputEntryFrame *InputEntryFrame::_outliningFrame(QWidget *entry, bool dark, const QMargins &padding)
{
    QPalette palette = entry->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
    }
    entry->setPalette(palette);
    entry->setAutoFillBackground(false);
    auto *frame = new InputEntryFrame(entry);
    frame->setOutlined(true);
    frame->setBorderColors(KyvColors::color(dark ? KyvColors::white : KyvColors::panelGrey),
                           KyvColors::accent(dark));
    frame->setContentPadding(padding);
    return frame;
}

// `editor` must not be null, as it is used at once. A widget of another type reports no text
// changes and counts as empty, so its label floats only while it has the focus.
InputEntryFrame::InputEntryFrame(QWidget *editor, QWidget *parent) : QWidget(parent), _editor(editor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _editor->setParent(this);
    _editor->installEventFilter(this);
    if (auto *line = qobject_cast<QLineEdit *>(_editor))
        connect(line, &QLineEdit::textChanged, this, &InputEntryFrame::_updateLabelState);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(_editor))
        connect(plain, &QPlainTextEdit::textChanged, this, &InputEntryFrame::_updateLabelState);
    _updateLabelState();
}

// The outline decides both the notch and the minimum height, so the parent layout is told of a new
// size hint. The children are placed directly as well, because no resize event comes when the size
// stays the same.
void InputEntryFrame::setOutlined(bool outlined)
{
    _outlined = outlined;
    _updateLabelState();
    updateGeometry();
    _layoutChildren();
    update();
}

void InputEntryFrame::setLabel(const QString &label, const TextStyle &style)
{
    _label = label;
    _labelStyle = style;
    _updateLabelState();
    updateGeometry();
    _layoutChildren();
    update();
}

bool InputEntryFrame::isLabelFloating() const
{
    return _outlined && !_label.isEmpty() && (_editor->hasFocus() || !_editorEmpty());
}

void InputEntryFrame::setBorderColors(const QColor &normal, const QColor &focused)
{
    _borderColor = normal;
    _focusedBorderColor = focused;
    update();
}

QColor InputEntryFrame::currentBorderColor() const
{
    return _editor->hasFocus() ? _focusedBorderColor : _borderColor;
}

void InputEntryFrame::setContentPadding(const QMargins &padding)
{
    _padding = padding;
    updateGeometry();
    _layoutChildren();
}

void InputEntryFrame::addTrailingWidget(QWidget *widget)
{
    widget->setParent(this);
    _trailing.append(widget);
    updateGeometry();
    _layoutChildren();
}

void InputEntryFrame::setTrailingAlignment(Qt::Alignment alignment)
{
    _trailingAlignment = alignment;
    _layoutChildren();
}

// Null removes the bar. The size hint is not announced again because _boxHeight() leaves the bar
// out: a multi-line entry gives up the bar's height instead. The repaint switches the bottom
// corners between round and square.
void InputEntryFrame::setBottomBar(QWidget *bar)
{
    if (_bottomBar)
        _bottomBar->deleteLater();
    _bottomBar = bar;
    if (bar)
        bar->setParent(this);
    _layoutChildren();
    update();
}

bool InputEntryFrame::_multiLine() const
{
    return qobject_cast<QPlainTextEdit *>(_editor) != nullptr;
}

bool InputEntryFrame::_editorEmpty() const
{
    if (auto *line = qobject_cast<QLineEdit *>(_editor))
        return line->text().isEmpty();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(_editor))
        return plain->document()->isEmpty();
    return true;
}

// Space above the box for the upper half of the floating label, rounded up: a font height of 15
// gives 8, so the label area is 16 high and centred on the border at 8. It depends on having a
// label, not on where the label is, so the frame keeps its height when the label moves.
int InputEntryFrame::_notch() const
{
    if (!_outlined || _label.isEmpty())
        return 0;
    return (QFontMetrics(_labelStyle.font()).height() + 1) / 2;
}

int InputEntryFrame::_editorHeight() const
{
    if (_multiLine())
        return qMax(_editor->minimumHeight(), _editor->minimumSizeHint().height());
    return _editor->sizeHint().height();
}

// The tallest of entry with padding, icons and, if outlined, the minimum: an entry of 24 without
// vertical padding beside an icon of 40 gives 50 outlined, 40 plain.
int InputEntryFrame::_boxHeight() const
{
    int trailing = 0;
    for (const QPointer<QWidget> &widget : _trailing) {
        // Tests isHidden() rather than isVisible(), since children are not visible before the
        // frame is shown but their heights must count already. Deleted icons have become null and
        // are skipped.
        if (widget && !widget->isHidden())
            trailing = qMax(trailing, widget->sizeHint().height());
    }
    const int content = _editorHeight() + _padding.top() + _padding.bottom();
    if (!_outlined)
        return qMax(content, trailing);
    return std::max({content, trailing, minimumBoxHeight});
}

QSize InputEntryFrame::sizeHint() const
{
    return {200, _notch() + _boxHeight()};
}

QSize InputEntryFrame::minimumSizeHint() const
{
    return {_padding.left() + _padding.right() + 40, _notch() + _boxHeight()};
}

void InputEntryFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutChildren();
}

void InputEntryFrame::_layoutChildren()
{
    const int notch = _notch();
    const QRect box(0, notch, width(), height() - notch);
    // The first pixel right of the free space; QRect::right() is the last pixel inside, hence the
    // 1. In an outlined frame 200 wide it starts at 196, and an icon 40 wide lands at x 156.
    int right = box.right() + 1;
    if (_outlined)
        right -= labelGap;
    // Runs backwards, so the icon added last sits furthest right.
    for (auto it = _trailing.crbegin(); it != _trailing.crend(); ++it) {
        QWidget *widget = *it;
        if (!widget || widget->isHidden())
            continue;
        const QSize size = widget->sizeHint();
        const int y =
            (_trailingAlignment & Qt::AlignTop) ? box.top() : box.top() + (box.height() - size.height()) / 2;
        right -= size.width();
        widget->setGeometry(right, y, size.width(), size.height());
    }
    // The icons are not subtracted here; the right padding has to be wide enough to keep the text
    // clear of them.
    const int editorWidth = qMax(0, width() - _padding.left() - _padding.right());
    if (_multiLine()) {
        const int bar = _bottomBar ? bottomBarHeight : 0;
        _editor->setGeometry(_padding.left(), box.top() + _padding.top(), editorWidth,
                             qMax(0, box.height() - _padding.top() - _padding.bottom() - bar));
    } else {
        const int h = _editorHeight();
        _editor->setGeometry(_padding.left(), box.top() + (box.height() - h) / 2, editorWidth, h);
    }
    if (_bottomBar) {
        _bottomBar->setGeometry(0, height() - bottomBarHeight, width(), bottomBarHeight);
        _bottomBar->raise();
    }
}

void InputEntryFrame::_updateLabelState()
{
    update();
}

// Only watches: the base class result is returned, so the entry still gets its events. The show
// and hide events handled here concern the entry, not the icons.
bool InputEntryFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            _updateLabelState();
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            _layoutChildren();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InputEntryFrame::paintEvent(QPaintEvent *)
{
    if (!_outlined)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int notch = _notch();
    const bool focused = _editor->hasFocus();
    const qreal penWidth = focused ? 2.0 : 1.0;
    // A pen is centred on its path, so the box shrinks by half the pen width (1 pixel a side while
    // focused) to keep the stroke inside the widget.
    const QRectF box = QRectF(0, notch, width(), height() - notch)
                           .adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);

    QPainterPath outline;
    if (_bottomBar) {
        // Rounded at the top only: the bar closes the bottom edge.
        const qreal r = cornerRadius;
        outline.moveTo(box.left(), box.bottom());
        outline.lineTo(box.left(), box.top() + r);
        // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -90 turns
        // from the left edge up to the top.
        outline.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        outline.lineTo(box.right() - r, box.top());
        outline.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        outline.lineTo(box.right(), box.bottom());
        outline.closeSubpath();
    } else {
        outline.addRoundedRect(box, cornerRadius, cornerRadius);
    }

    const bool floating = isLabelFloating();
    QRectF labelRect;
    if (floating) {
        const QFont font = _labelStyle.font();
        const QFontMetricsF metrics(font);
        // With a width of 200 and padding of 15 a side, 200 - 30 - 8 leaves 162 for the label; a
        // longer one is elided below.
        const qreal available = width() - _padding.left() - _padding.right() - 2 * labelGap;
        const qreal labelWidth = qMin(metrics.horizontalAdvance(_label), qMax<qreal>(0, available));
        labelRect = QRectF(_padding.left(), 0, labelWidth, 2 * notch);
        QPainterPath clip;
        clip.addRect(QRectF(rect()));
        QPainterPath gap;
        gap.addRect(labelRect.adjusted(-labelGap, 0, labelGap, 0));
        // The border is left out behind the label rather than painted over, so no background
        // colour needs to be known.
        painter.setClipPath(clip.subtracted(gap));
    }
    painter.setPen(QPen(currentBorderColor(), penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    if (!floating && !_label.isEmpty()) {
        // The resting label, inside the empty entry where its text would start; the entry's background is
        // transparent, so it shows through.
        const QRect editorRect = _editor->geometry();
        const QFontMetrics metrics(_labelStyle.font());
        const int textInset = _multiLine() ? 0 : 2;
        const QRect area(editorRect.left() + textInset, editorRect.top(), editorRect.width() - textInset,
                         _multiLine() ? metrics.height() : editorRect.height());
        painter.setFont(_labelStyle.font());
        painter.setPen(_labelStyle.color.value_or(currentBorderColor()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(_label, Qt::ElideRight, area.width()));
    }
    if (floating) {
        // The label lies in the very gap that was clipped away, so it can only be drawn with
        // clipping off.
        painter.setClipping(false);
        painter.setFont(_labelStyle.font());
        painter.setPen(_labelStyle.color.value_or(currentBorderColor()));
        // The width is rounded up so that a label of 37.4 pixels gets 38 and is not elided for a
        // fraction.
        const QString shown =
            QFontMetrics(_labelStyle.font()).elidedText(_label, Qt::ElideRight, qCeil(labelRect.width()));
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}
