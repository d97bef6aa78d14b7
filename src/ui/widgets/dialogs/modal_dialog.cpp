#include "ui/widgets/dialogs/modal_dialog.h"

#include "ui/styles/kyv_colors.h"

#include <QPainter>
#include <QPainterPath>

ModalDialog::ModalDialog(bool dark, QWidget *parent)
    : Route(parent), _dark(dark), _background(KyvColors::pageBackground(dark))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ModalDialog::setBackgroundColor(const QColor &color)
{
    _background = color;
    update();
}

void ModalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, _background);
}
