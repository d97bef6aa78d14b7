#include "ui/widgets/switch_row.h"

#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/language_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

SwitchRow::SwitchRow(const LocalizedText &text, bool dark, QWidget *parent)
    : QWidget(parent), _label(new QLabel), _switch(new KyvSwitch(dark))
{
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    Styles::body(dark).applyTo(_label);
    _label->setBuddy(_switch);
    LanguageBinding::follow(this, [this, text] {
        _label->setText(text.text());
        _switch->setAccessibleName(text.text());
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(_label, 1);
    layout->addWidget(_switch, 0, Qt::AlignVCenter);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && _switch->isEnabled() &&
        _label->geometry().contains(event->position().toPoint())) {
        _switch->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
