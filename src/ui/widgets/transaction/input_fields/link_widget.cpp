/*
 * Makes a plain QLabel behave as a link. The constructor styles the label and installs this widget
 * as its event filter; a left-button release inside the label then reaches open(), which announces
 * the address and starts opening it as a detached task.
 */
#include "ui/widgets/transaction/input_fields/link_widget.h"

#include "ui/styles/styles.h"
#include "utils/helpers/detached_task.h"
#include "utils/helpers/kyv_logger.h"
#include "utils/helpers/url_opener.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"LinkWidget"_s);
    return l;
}
} // namespace

LinkWidget::LinkWidget(std::shared_ptr<LinkInputField> inputField,
                       const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField)), _text(new QLabel)
{
    setObjectName(u"linkWidget"_s);
    const QString label = _field->label.value_or(QString());
    _text->setObjectName(u"link"_s);
    _text->setText(label);
    _text->setAccessibleName(label);
    // Markup in a label is shown literally instead of being rendered as rich text.
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _text->setFocusPolicy(Qt::NoFocus);
    _text->setCursor(Qt::PointingHandCursor);
    TextStyle style = Styles::body(darkModeOn()).withColor(QColor::fromRgba(linkColor));
    style.applyTo(_text);
    QFont font = _text->font();
    font.setUnderline(true);
    _text->setFont(font);
    _text->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The alignment keeps the layout from stretching the label over the row, so the empty space
    // beside a short text is not clickable.
    layout->addWidget(_text, 0, Qt::AlignLeft);
}

void LinkWidget::open()
{
    const QString url = _field->value.value_or(QString());
    // Emitted before the opening starts, so it reports the attempt and not its success.
    emit opened(url);
    startDetached(UrlOpener::open(url), logger(), u"Opening a link"_s);
}

bool LinkWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A release also arrives here when the pointer has left the label since the press; the
    // rectangle test lets the user cancel by dragging away.
    if (watched == _text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        _text->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        open();
        return true;
    }
    return InputFieldWidget::eventFilter(watched, event);
}
