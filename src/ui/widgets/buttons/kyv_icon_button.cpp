#include "ui/widgets/buttons/kyv_icon_button.h"

#include "ui/styles/kyv_assets.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/language_binding.h"

#include <QPainter>

KyvIconButton::KyvIconButton(const QString &iconAsset, const LocalizedText &accessibleLabel,
                             const QColor &color, std::function<void()> action, QWidget *parent)
    : KeyboardButton(parent), _asset(iconAsset), _color(color)
{
    const auto showLabel = [this, accessibleLabel] {
        setAccessibleName(accessibleLabel.text());
        setToolTip(accessibleLabel.text());
    };
    if (accessibleLabel.isFixed())
        showLabel();
    else
        LanguageBinding::follow(this, showLabel);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void KyvIconButton::setIconAsset(const QString &asset)
{
    _asset = asset;
    update();
}

void KyvIconButton::setColor(const QColor &color)
{
    _color = color;
    update();
}

void KyvIconButton::setPictureSize(int size)
{
    _pictureSize = size;
    update();
}

void KyvIconButton::setAreaSize(const QSize &size)
{
    _area = size;
    updateGeometry();
}

void KyvIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.38);
    const int diameter = qMin(qMin(width(), height()), _pictureSize + 16);
    const QRectF circle(QPointF((width() - diameter) / 2.0, (height() - diameter) / 2.0),
                        QSizeF(diameter, diameter));
    if (isDown() || underMouse()) {
        QColor highlight = _color;
        highlight.setAlpha(isDown() ? 50 : 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlight);
        painter.drawEllipse(circle);
    }
    if (hasFocus() && _focusVisible) {
        const QRectF ring = circle.adjusted(1, 1, -1, -1);
        KeyboardFocus::paintRing(painter, ring, _color, ring.width() / 2);
    }
    const QRect picture((width() - _pictureSize) / 2, (height() - _pictureSize) / 2, _pictureSize,
                        _pictureSize);
    painter.drawPixmap(picture, KyvAssets::pixmap(_asset, picture.size(), _color, devicePixelRatioF()));
}
