#include "ui/widgets/buttons/kyv_button.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int iconGap = 4;
constexpr int naturalSideSpace = 16;
// Height offered when measuring wrapped text, large enough that the width alone decides the line
// breaks.
constexpr int maxTextHeight = 10000;
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

KyvButton::KyvButton(const LocalizedText &text, std::function<void()> action, QWidget *parent)
    : KeyboardButton(parent), _textStyle(Styles::bodyPrimary()), _padding(Styles::buttonPadding())
{
    // Focused before its window first shows, it already shows the ring.
    _focusVisible = true;
    _text = text;
    LanguageBinding::follow(this, [this] { _showText(); });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFont(_textStyle.font());
    setStretch(true);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void KyvButton::setButtonText(const LocalizedText &text)
{
    _text = text;
    _showText();
}

void KyvButton::_showText()
{
    const QString text = _text.text();
    setText(text);
    setAccessibleName(text.trimmed());
    updateGeometry();
    update();
}

void KyvButton::setLook(const Look &look)
{
    _look = look;
    update();
}

void KyvButton::setIconAsset(const QString &asset)
{
    _iconAsset = asset;
    updateGeometry();
    update();
}

void KyvButton::setIconSize(int size)
{
    _iconSize = size;
    updateGeometry();
    update();
}

void KyvButton::setTextStyle(const TextStyle &style)
{
    _textStyle = style;
    setFont(style.font());
    updateGeometry();
    update();
}

void KyvButton::setContentPadding(const QMargins &padding)
{
    _padding = padding;
    updateGeometry();
    update();
}

void KyvButton::setCornerRadius(qreal radius)
{
    _radius = radius;
    update();
}

void KyvButton::setFaded(bool faded)
{
    _faded = faded;
    update();
}

void KyvButton::setStretch(bool stretch)
{
    QSizePolicy policy(stretch ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The policy is built anew on each call, so the height-for-width flag has to be set again for
    // layouts to ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
}

int KyvButton::_iconExtent() const
{
    // A leading blank in the text serves as the gap: with the 20-pixel icon, "Save" reserves 24
    // pixels and " Save" 20.
    return _iconAsset.isEmpty() ? 0 : _iconSize + (text().startsWith(u' ') ? 0 : iconGap);
}

int KyvButton::_textWidth() const
{
    // Rounded up: a text laid out in exactly its rounded-down width would wrap.
    return text().isEmpty() ? 0 : qCeil(QFontMetricsF(font()).horizontalAdvance(text()));
}

// Centres icon and text as one group and returns the text rectangle with its top at 0, which the
// painter moves later. For width 200, no side padding, a 20-pixel icon and text 60 wide, the group
// is 84 wide, so the icon starts at 58 and the text at 82.
QRect KyvButton::_textRect(int width, const QString &label, int &iconX) const
{
    const QFontMetrics fm(font());
    // Stays at least 1, so a very narrow button still measures against a valid width.
    const int available = qMax(1, width - _padding.left() - _padding.right() - _iconExtent());
    const QRect bounds = label.isEmpty()
                             ? QRect(0, 0, 0, 0)
                             : fm.boundingRect(QRect(0, 0, available, maxTextHeight), textFlags, label);
    // A single word that cannot wrap may measure wider than the space, so the width is capped.
    const int textWidth = qMin(bounds.width(), available);
    const int contentWidth = _iconExtent() + textWidth;
    const int left =
        _padding.left() + qMax(0, (width - _padding.left() - _padding.right() - contentWidth) / 2);
    iconX = left;
    return QRect(left + _iconExtent(), 0, textWidth, bounds.height());
}

int KyvButton::heightForWidth(int width) const
{
    int iconX = 0;
    const QRect text = _textRect(width, this->text(), iconX);
    // One line of text is the minimum, so a button with empty text keeps its height.
    const int contentHeight =
        qMax(_iconAsset.isEmpty() ? 0 : _iconSize, qMax(text.height(), QFontMetrics(font()).height()));
    return _padding.top() + contentHeight + _padding.bottom();
}

QSize KyvButton::sizeHint() const
{
    // Without side padding, 16 pixels are added on each side so the text does not touch the edges.
    // An icon extent of 24 and text 60 wide then give 116.
    const int width = _padding.left() + _iconExtent() + _textWidth() + _padding.right() +
                      (_padding.left() + _padding.right() == 0 ? 2 * naturalSideSpace : 0);
    return {width, heightForWidth(width)};
}

QSize KyvButton::minimumSizeHint() const
{
    // Narrower than its text the button wraps and grows in height (heightForWidth); its minimum height is
    // that of one line.
    const int width =
        _padding.left() + _padding.right() + _iconExtent() + QFontMetrics(font()).averageCharWidth() * 4;
    return {width, sizeHint().height()};
}

void KyvButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_faded || !isEnabled())
        painter.setOpacity(0.2);

    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, _radius, _radius);
    painter.fillPath(path, _look.background);
    if (isDown())
        painter.fillPath(
            path, QColor(_look.foreground.red(), _look.foreground.green(), _look.foreground.blue(), 40));
    else if (underMouse())
        painter.fillPath(
            path, QColor(_look.foreground.red(), _look.foreground.green(), _look.foreground.blue(), 18));
    if (_look.outline.alpha() > 0) {
        painter.setPen(QPen(_look.outline, 1));
        painter.drawPath(path);
    }
    if (hasFocus() && _focusVisible)
        KeyboardFocus::paintRing(painter, box.adjusted(3, 3, -3, -3),
                                 KyvColors::withOpacity(_look.foreground, 0.8), qMax<qreal>(0, _radius - 2));

    int iconX = 0;
    QRect text = _textRect(width(), this->text(), iconX);
    const int contentHeight = qMax(_iconAsset.isEmpty() ? 0 : _iconSize, text.height());
    const int top =
        _padding.top() + qMax(0, (height() - _padding.top() - _padding.bottom() - contentHeight) / 2);
    if (!_iconAsset.isEmpty()) {
        const QRect iconRect(iconX, top + (contentHeight - _iconSize) / 2, _iconSize, _iconSize);
        painter.drawPixmap(
            iconRect, KyvAssets::pixmap(_iconAsset, iconRect.size(), _look.foreground, devicePixelRatioF()));
    }
    text.moveTop(top + (contentHeight - text.height()) / 2);
    painter.setPen(_look.foreground);
    painter.setFont(font());
    painter.drawText(text, textFlags, this->text());
}

void KyvButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The size hints depend on font metrics, so the layout must ask for them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
