#include "ui/widgets/transaction/input_fields/header_widget.h"

#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HeaderWidget::HeaderWidget(std::shared_ptr<HeaderInputField> inputField,
                           const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField)), _text(new QLabel)
{
    setObjectName(u"headerWidget"_s);
    _text->setObjectName(u"header"_s);
    AccessibleRole::set(_text, QAccessible::Heading);
    _text->setText(_field->label);
    _text->setAccessibleName(_field->label);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Styles::h1Header(darkModeOn()).applyTo(_text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_text);
}
