#include "ui/widgets/logo_disc_button.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/logo_disc.h"

#include <QPainter>

namespace {
// Room around the disc for the focus ring.
constexpr int ringSpace = 4;
} // namespace

LogoDiscButton::LogoDiscButton(const QString &picture, const LocalizedText &accessibleLabel, bool dark,
                               std::optional<QColor> tint, std::function<void()> action, QWidget *parent)
    : KeyboardButton(parent)
    , _disc(new LogoDisc(picture, dark, std::move(tint), this))
    , _ringColor(KyvColors::accent(dark))
{
    // Focused before its window first shows, it already shows the ring.
    _focusVisible = true;
    LanguageBinding::follow(this, [this, accessibleLabel] {
        setAccessibleName(accessibleLabel.text());
        setToolTip(accessibleLabel.text());
    });
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _disc->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void LogoDiscButton::setSizes(int diameter, int pictureHeight)
{
    _disc->setSizes(diameter, pictureHeight);
    updateGeometry();
}

QSize LogoDiscButton::sizeHint() const
{
    const int side = _disc->diameter() + 2 * ringSpace;
    return {side, side};
}

void LogoDiscButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    _disc->setGeometry(rect().adjusted(ringSpace, ringSpace, -ringSpace, -ringSpace));
}

void LogoDiscButton::paintEvent(QPaintEvent *)
{
    if (!hasFocus() || !_focusVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_ringColor, 2));
    painter.setBrush(Qt::NoBrush);
    const qreal diameter = _disc->diameter() + ringSpace;
    painter.drawEllipse(QRectF((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter));
}
