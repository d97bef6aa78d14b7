/*
 * Paints a round gradient disc with a picture centred on top of it. The two sizes from setSizes
 * drive both the size hint and the painting, and each paint works out the geometry afresh from
 * them and the widget's current size. With the fixed size policy, a layout gives the widget just
 * the diameter its hint asks for.
 */
#include "ui/widgets/logo_disc.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"

#include <QLinearGradient>
#include <QPainter>

LogoDisc::LogoDisc(const QString &picture, bool dark, std::optional<QColor> tint, QWidget *parent)
    : QWidget(parent), _picture(picture), _dark(dark), _tint(std::move(tint))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LogoDisc::setSizes(int diameter, int pictureHeight)
{
    // At least 1, so that zero or a negative size still leaves a disc and a picture box that are
    // not empty.
    _diameter = qMax(1, diameter);
    _pictureHeight = qMax(1, pictureHeight);
    updateGeometry();
    update();
}

void LogoDisc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc((width() - _diameter) / 2.0, (height() - _diameter) / 2.0, _diameter, _diameter);
    QLinearGradient gradient(disc.topLeft(), disc.bottomLeft());
    if (_dark) {
        gradient.setColorAt(0, KyvColors::color(KyvColors::panelGrey));
        gradient.setColorAt(1, KyvColors::withOpacity(KyvColors::panelGrey, 0.2));
    } else {
        gradient.setColorAt(0, KyvColors::withOpacity(KyvColors::lightGrey, 0.2));
        gradient.setColorAt(1, KyvColors::color(KyvColors::lightGrey));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(disc);

    // The picture keeps its proportions inside a box as wide as the disc and _pictureHeight high:
    // a 200 x 100 picture in the default 120 x 80 box becomes 120 x 60. Without a usable natural
    // size it is drawn as a square.
    const QSize natural = KyvAssets::naturalSize(_picture);
    const QSize size = natural.isEmpty()
                           ? QSize(_pictureHeight, _pictureHeight)
                           : natural.scaled(QSize(_diameter, _pictureHeight), Qt::KeepAspectRatio);
    const QRect target(qRound(disc.center().x() - size.width() / 2.0),
                       qRound(disc.center().y() - size.height() / 2.0), size.width(), size.height());
    painter.drawPixmap(target, KyvAssets::pixmap(_picture, target.size(), _tint, devicePixelRatioF()));
}
