#pragma once

#include "model/sdk/inputfields/password_input_field.h"
#include "ui/widgets/transaction/input_fields/text_family_widget.h"

// A plain password entry: its characters are hidden as "*" until the show/hide switch reveals them; the
// switch keeps the keyboard focus in the entry.
class PasswordWidget : public TextFamilyWidget
{
    Q_OBJECT

public:
    PasswordWidget(std::shared_ptr<PasswordInputField> inputField,
                   const ClientCustomization &clientCustomization, QWidget *parent = nullptr)
        : TextFamilyWidget(inputField, Kind::Password, clientCustomization, parent)
        , _inputField(std::move(inputField))
    {
        setObjectName(QStringLiteral("passwordWidget"));
    }

    const std::shared_ptr<PasswordInputField> &field() const { return _inputField; }

private:
    std::shared_ptr<PasswordInputField> _inputField;
};
