#include "ui/widgets/link_paragraph.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr int naturalWidth = 320;
} // namespace

LinkParagraph::LinkParagraph(const LocalizedText &text, const LocalizedText &linkText, const TextStyle &style,
                             bool dark, QWidget *parent)
    : KeyboardButton(parent)
    , _textColor(style.color.value_or(KyvColors::foreground(dark)))
    , _linkColor(KyvColors::accent(dark))
{
    // Focused before its window first shows, it already shows the ring.
    _focusVisible = true;
    LanguageBinding::follow(this, [this, text, linkText] {
        _text = text.text();
        _linkText = linkText.text();
        setText(_text + _linkText);
        setAccessibleName(_linkText.trimmed());
        setAccessibleDescription(_text + _linkText);
        updateGeometry();
    });
    AccessibleRole::set(this, QAccessible::Link);
    setFont(style.font());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Room for the focus ring around the link on every side.
    setContentsMargins(ringRoom());
}

qreal LinkParagraph::_layOut(QTextLayout &layout, int width) const
{
    const QString all = _text + _linkText;
    layout.setText(all);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QTextLayout::FormatRange link;
    link.start = int(_text.size());
    link.length = int(_linkText.size());
    link.format.setForeground(_linkColor);
    link.format.setFontUnderline(true);
    layout.setFormats({link});
    const QMargins margins = contentsMargins();
    const qreal lineWidth = std::max(1, width - margins.left() - margins.right());
    qreal y = margins.top();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(margins.left(), y));
        y += line.height();
    }
    layout.endLayout();
    return y + margins.bottom();
}

QList<QRectF> LinkParagraph::linkRects() const
{
    QTextLayout layout;
    _layOut(layout, width());
    const int linkStart = int(_text.size());
    const int linkEnd = linkStart + int(_linkText.size());
    QList<QRectF> rects;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int start = std::max(linkStart, line.textStart());
        const int end = std::min(linkEnd, line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const qreal left = line.cursorToX(start);
        const qreal right = line.cursorToX(end);
        rects << QRectF(line.x() + left, line.y(), right - left, line.height());
    }
    return rects;
}

int LinkParagraph::heightForWidth(int width) const
{
    QTextLayout layout;
    return int(std::ceil(_layOut(layout, width)));
}

QSize LinkParagraph::sizeHint() const
{
    return {naturalWidth, heightForWidth(naturalWidth)};
}

QSize LinkParagraph::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, fontMetrics().height() + 2 * ringMargin};
}

void LinkParagraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QTextLayout layout;
    _layOut(layout, width());
    painter.setPen(_textColor);
    painter.setFont(font());
    layout.draw(&painter, QPointF(0, 0));
    if (isDown() || (hasFocus() && _focusVisible)) {
        QPainterPath ring;
        for (const QRectF &rect : linkRects())
            ring.addRoundedRect(rect.adjusted(-ringMargin, -1, ringMargin, 1), 3, 3);
        if (isDown())
            painter.fillPath(ring, KyvColors::withOpacity(_linkColor, 0.15));
        if (hasFocus() && _focusVisible) {
            for (const QRectF &rect : linkRects())
                KeyboardFocus::paintRing(painter, rect.adjusted(-ringMargin, -1, ringMargin, 1), _linkColor,
                                         3);
        }
    }
}

bool LinkParagraph::hitButton(const QPoint &pos) const
{
    for (const QRectF &rect : linkRects()) {
        if (rect.adjusted(-ringMargin, -ringMargin, ringMargin, ringMargin).contains(pos))
            return true;
    }
    return false;
}

void LinkParagraph::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(hitButton(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::mouseMoveEvent(event);
}

void LinkParagraph::setLinkColor(const QColor &color)
{
    _linkColor = color;
    update();
}
