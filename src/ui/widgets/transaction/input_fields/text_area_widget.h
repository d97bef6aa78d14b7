/*
 * Selects the multi-line variant of the shared text entry and keeps the field under its own type;
 * the editing itself happens in the base class.
 */
#pragma once

#include "model/sdk/inputfields/text_area_input_field.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"

// A text entry of three lines, its info icon at the top right.
class TextAreaWidget : public TextFamilyWidget
{
    Q_OBJECT

public:
    // The base is initialised first and gets a copy of the pointer; only then is the parameter
    // moved into _inputField.
    TextAreaWidget(std::shared_ptr<TextAreaInputField> inputField,
                   const ClientCustomization &clientCustomization, QWidget *parent = nullptr)
        : TextFamilyWidget(inputField, Kind::TextArea, clientCustomization, parent)
        , _inputField(std::move(inputField))
    {
        setObjectName(QStringLiteral("textAreaWidget"));
    }

    const std::shared_ptr<TextAreaInputField> &field() const { return _inputField; }

private:
    std::shared_ptr<TextAreaInputField> _inputField;
};
