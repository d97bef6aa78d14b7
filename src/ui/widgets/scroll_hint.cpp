/*
 * Draws a translucent circle with an arrow in it, as an overlay that takes neither mouse nor
 * keyboard input. The direction is fixed at construction and selects the icon; whoever owns the
 * hint places, shows and hides it.
 */
#include "ui/widgets/scroll_hint.h"

#include "ui/styles/kyv_assets.h"

#include <QPainter>

using namespace Qt::StringLiterals;

ScrollHint::ScrollHint(bool up, QWidget *parent) : QWidget(parent), _up(up)
{
    setObjectName(up ? u"scrollHintUp"_s : u"scrollHintDown"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The corners outside the circle stay unpainted, so the content beneath shows there.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Sized here, since the owner places the hint by its width and height without a layout.
    resize(sizeHint());
}

void ScrollHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawEllipse(QRectF(0, 0, 2 * radius, 2 * radius));
    const int arrow = 18;
    const QRect target((width() - arrow) / 2, (height() - arrow) / 2, arrow, arrow);
    const QString asset = _up ? u"assets/icons/arrow_upward.svg"_s : u"assets/icons/arrow_downward.svg"_s;
    painter.drawPixmap(target,
                       KyvAssets::pixmap(asset, target.size(), QColor(Qt::white), devicePixelRatioF()));
}
