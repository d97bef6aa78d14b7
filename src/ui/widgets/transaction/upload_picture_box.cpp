/*
 * Draws a framed box with a picture above a footer widget. The layout pushes the footer to the
 * bottom, its position sets the area left for the picture, and painting scales the picture to that
 * area's width.
 */
#include "ui/widgets/transaction/upload_picture_box.h"

#include "ui/styles/kyv_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal radius = 5;
} // namespace

UploadPictureBox::UploadPictureBox(const QImage &picture, bool dark, QWidget *footer, QWidget *parent)
    : QWidget(parent), _picture(picture), _dark(dark), _footer(footer)
{
    setObjectName(QStringLiteral("uploadPictureBox"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(footer);
}

void UploadPictureBox::setBoxHeight(int height)
{
    // The box is never lower than its footer plus the margin of 1 above and below.
    setFixedHeight(qMax(height, _footer ? _footer->sizeHint().height() + 2 : 2));
}

QRect UploadPictureBox::pictureArea() const
{
    // With a width of 200 and the footer's top at 150, the area is 198 by 149, inside the border.
    const int bottom = _footer ? _footer->geometry().top() : height() - 1;
    return QRect(1, 1, qMax(0, width() - 2), qMax(0, bottom - 1));
}

void UploadPictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(KyvColors::color(_dark ? KyvColors::panelGrey : KyvColors::lightGrey), 1));
    painter.setBrush(KyvColors::color(_dark ? KyvColors::darkBlueGrey : KyvColors::white));
    painter.drawRoundedRect(box, radius, radius);

    const QRect area = pictureArea();
    if (_picture.isNull() || area.isEmpty())
        return;
    // Scaled to the width; what does not fit the height is cut evenly above and below.
    const qreal dpr = devicePixelRatioF();
    const int targetWidth = qRound(area.width() * dpr);
    // `_picture` is set once, so the width in device pixels alone tells whether the cached copy
    // still fits.
    if (_scaled.isNull() || _scaled.width() != targetWidth)
        _scaled = _picture.scaledToWidth(targetWidth, Qt::SmoothTransformation);
    if (_scaled.isNull())
        return;
    QPainterPath clip;
    // The rounded rectangle reaches 5 below the area, so the intersection cuts off its lower
    // corners and rounds only the upper ones.
    clip.addRoundedRect(QRectF(area).adjusted(0, 0, 0, radius), radius, radius);
    QPainterPath cut;
    cut.addRect(QRectF(area));
    painter.setClipPath(clip.intersected(cut));
    const qreal shownHeight = _scaled.height() / dpr;
    const QRectF target(area.left(), area.top() + (area.height() - shownHeight) / 2, area.width(),
                        shownHeight);
    painter.drawImage(target, _scaled);
}
