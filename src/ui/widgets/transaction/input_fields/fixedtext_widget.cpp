/*
 * Fills a single word-wrapping label from the field once, at construction; the text can be
 * selected with the mouse but not edited.
 */
#include "ui/widgets/transaction/input_fields/fixedtext_widget.h"

#include "ui/styles/styles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FixedtextWidget::FixedtextWidget(std::shared_ptr<FixedTextInputField> inputField,
                                 const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField)), _text(new QLabel)
{
    setObjectName(u"fixedtextWidget"_s);
    _text->setObjectName(u"text"_s);
    // Read through `_field`, because `inputField` has already been moved from.
    _text->setText(_field->label);
    // Markup in the label is shown as typed.
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textStyle().applyTo(_text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_text);
}
