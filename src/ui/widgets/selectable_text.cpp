#include "ui/widgets/selectable_text.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/keyboard_focus.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>

#include <cmath>
#include <memory>

namespace {
// Room for the focus ring around the text.
constexpr int ringMargin = 4;
constexpr int naturalWidth = 320;
} // namespace

SelectableText::SelectableText(const QString &text, const TextStyle &style, bool dark,
                               Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), _editor(new QTextEdit(this)), _ringColor(KyvColors::accent(dark))
{
    _editor->setReadOnly(true);
    _editor->setAcceptRichText(false);
    _editor->setPlainText(text);
    _editor->setFrameShape(QFrame::NoFrame);
    _editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _editor->setTabChangesFocus(true);
    _editor->setFocusPolicy(Qt::StrongFocus);
    _editor->setContextMenuPolicy(Qt::DefaultContextMenu);
    _editor->document()->setDocumentMargin(0);
    _editor->setAccessibleName(text);
    _editor->viewport()->setAutoFillBackground(false);
    _editor->setFont(style.font());
    QPalette palette = _editor->palette();
    const QColor color = style.color.value_or(KyvColors::foreground(dark));
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::Base, Qt::transparent);
    _editor->setPalette(palette);
    QTextCursor all(_editor->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    all.mergeBlockFormat(format);
    _editor->installEventFilter(this);
    setFocusProxy(_editor);
    setAccessibleName(text);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString SelectableText::text() const
{
    return _editor->toPlainText();
}

int SelectableText::heightForWidth(int width) const
{
    const std::unique_ptr<QTextDocument> document(_editor->document()->clone());
    document->setTextWidth(std::max(1, width - 2 * ringMargin));
    return int(std::ceil(document->size().height())) + 2 * ringMargin;
}

QSize SelectableText::sizeHint() const
{
    return {naturalWidth, heightForWidth(naturalWidth)};
}

QSize SelectableText::minimumSizeHint() const
{
    return {QFontMetrics(_editor->font()).averageCharWidth() * 8, heightForWidth(naturalWidth)};
}

void SelectableText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _editor->setGeometry(rect().adjusted(ringMargin, ringMargin, -ringMargin, -ringMargin));
}

void SelectableText::paintEvent(QPaintEvent *)
{
    if (!_editor->hasFocus() || !_focusVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_ringColor, 1.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

bool SelectableText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn)
            _focusVisible = KeyboardFocus::showsRing(static_cast<QFocusEvent *>(event), _focusVisible);
        update();
    }
    return QWidget::eventFilter(watched, event);
}
