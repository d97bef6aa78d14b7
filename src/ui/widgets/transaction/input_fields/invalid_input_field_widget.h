#pragma once

#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// A data field item that cannot be used: the fixed text "Error - Invalid data field!" in the dark body
// style (also in dark mode). It never blocks confirmation.
class InvalidInputFieldWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    InvalidInputFieldWidget(std::shared_ptr<InputField> inputField,
                            const ClientCustomization &clientCustomization, QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    QLabel *textLabel() const { return _text; }

private:
    std::shared_ptr<InputField> _field;
    QLabel *_text;
};
