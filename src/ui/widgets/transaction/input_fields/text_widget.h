/*
 * Fixes the shared entry to its text kind and keeps a second pointer to the field.
 */
#pragma once

#include "model/sdk/inputfields/text_input_field.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"

// A single-line text entry.
class TextWidget : public TextFamilyWidget
{
    Q_OBJECT

public:
    // The base is initialised first and gets a copy of the pointer, so both end up sharing one
    // field.
    TextWidget(std::shared_ptr<TextInputField> inputField, const ClientCustomization &clientCustomization,
               QWidget *parent = nullptr)
        : TextFamilyWidget(inputField, Kind::Text, clientCustomization, parent)
        , _inputField(std::move(inputField))
    {
        setObjectName(QStringLiteral("textWidget"));
    }

    const std::shared_ptr<TextInputField> &field() const { return _inputField; }

private:
    std::shared_ptr<TextInputField> _inputField;
};
