#pragma once

#include "model/sdk/inputfields/header_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

// A heading above the following fields: the label, left-aligned, in the large header style, announced to
// screen readers as a heading.
class HeaderWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    HeaderWidget(std::shared_ptr<HeaderInputField> inputField, const ClientCustomization &clientCustomization,
                 QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    QLabel *textLabel() const { return _text; }

private:
    std::shared_ptr<HeaderInputField> _field;
    QLabel *_text;
};
