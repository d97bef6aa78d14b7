/*
 * Shows one fixed, word-wrapped error text in place of an input field. The field is neither read
 * nor changed here; it is kept so that inputField() can hand it back.
 */
#include "ui/widgets/transaction/input_fields/invalid_input_field_widget.h"

#include "ui/styles/styles.h"
#include "ui/widgets/ui_texts.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

InvalidInputFieldWidget::InvalidInputFieldWidget(std::shared_ptr<InputField> inputField,
                                                 const ClientCustomization &clientCustomization,
                                                 QWidget *parent)
    : InputFieldWidget(clientCustomization, parent)
    , _field(std::move(inputField))
    , _text(new QLabel(UiTexts::invalidDataField()))
{
    setObjectName(u"invalidInputFieldWidget"_s);
    _text->setObjectName(u"text"_s);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Styles::bodyMediumDark().applyTo(_text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the label to this widget's layout also makes the widget its parent, which then
    // deletes it.
    layout->addWidget(_text);
}
