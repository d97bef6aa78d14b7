#include "ui/widgets/dialogs/modal_dialog.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/buttons/kyv_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

ModalDialog::ModalDialog(bool dark, QWidget *parent)
    : Route(parent), _dark(dark), _background(KyvColors::pageBackground(dark))
{
    setAttribute(Qt::WA_TranslucentBackground);
    AccessibleRole::set(this, QAccessible::Dialog);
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

QHBoxLayout *ModalDialog::cancelConfirmRow(KyvButton *cancel, KyvButton *confirm)
{
    // The look is copied, changed and set back, so its other settings stay as the caller chose
    // them.
    KyvButton::Look cancelLook = cancel->look();
    cancelLook.background = Qt::transparent;
    cancel->setLook(cancelLook);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    return buttons;
}
