/*
 * Declares the input widget for a text that is only displayed; it shares ownership of the field
 * and returns it unchanged through inputField().
 */
#pragma once

#include "model/sdk/inputfields/fixed_text_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// A fixed text: the label, left-aligned, in the body style.
class FixedtextWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    FixedtextWidget(std::shared_ptr<FixedTextInputField> inputField,
                    const ClientCustomization &clientCustomization, QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    QLabel *textLabel() const { return _text; }

private:
    std::shared_ptr<FixedTextInputField> _field;
    QLabel *_text;
};
