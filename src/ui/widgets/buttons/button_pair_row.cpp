#include "ui/widgets/buttons/button_pair_row.h"

#include "ui/widgets/buttons/kyv_button.h"

#include <QHBoxLayout>

ButtonPairRow::ButtonPairRow(KyvButton *left, KyvButton *right, const QMargins &margins, QWidget *parent)
    : QWidget(parent), _left(left), _right(right)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    // Ignored: the shares decide the widths, not the texts.
    _left->setSizePolicy(QSizePolicy::Ignored, _left->sizePolicy().verticalPolicy());
    _right->setSizePolicy(QSizePolicy::Ignored, _right->sizePolicy().verticalPolicy());
    layout->addWidget(_left, 8);
    layout->addStretch(1);
    layout->addWidget(_right, 8);
}
