#pragma once

#include "model/sdk/inputfields/password_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

class InputEntryFrame;
class PasswordStrengthIndicator;
class QLineEdit;

// A new password, typed twice. The field's value is the first entry's text while both entries are equal
// and the empty text otherwise. "Password too short" shows while the first entry is shorter than the
// field's minLength; the strength bar, when shown, lies along the first entry's bottom edge. Both entries
// are always editable and both hide their characters while obscured; the info icon and the show/hide switch
// sit at the top right.
class NewPasswordWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    NewPasswordWidget(std::shared_ptr<PasswordInputField> inputField, bool showStrengthBar,
                      const ClientCustomization &clientCustomization, QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    const std::shared_ptr<PasswordInputField> &field() const { return _field; }

    // The new-password rule: optional, or filled in, at least minLength long and matching the pattern.
    bool isConfirmable() const override { return _field->isConfirmableAsNewPassword(); }
    bool isFocusable() const override { return true; }
    std::optional<QString> tooltipText() const override { return _field->tooltip; }

    QLineEdit *passwordEntry() const { return _first; }
    QLineEdit *confirmationEntry() const { return _second; }
    InputEntryFrame *passwordFrame() const { return _firstFrame; }
    InputEntryFrame *confirmationFrame() const { return _secondFrame; }
    // nullptr without strength bar.
    PasswordStrengthIndicator *strengthIndicator() const { return _strength; }
    QLabel *tooShortLabel() const { return _tooShortLabel; }
    KyvIconButton *tooltipIcon() const { return _tooltipIcon; }
    KyvIconButton *obscuritySwitcher() const { return _obscuritySwitcher; }
    bool isTooShort() const { return _tooShort; }

protected:
    void _updateDefectiveMessages() override;
    void _onObscurityChanged() override;

private:
    QLineEdit *_createEntry(const QString &label, const QString &objectName);
    void _onEntryChanged();

    std::shared_ptr<PasswordInputField> _field;
    QLineEdit *_first = nullptr;
    QLineEdit *_second = nullptr;
    InputEntryFrame *_firstFrame = nullptr;
    InputEntryFrame *_secondFrame = nullptr;
    PasswordStrengthIndicator *_strength = nullptr;
    QLabel *_tooShortLabel = nullptr;
    QLabel *_firstDefective = nullptr;
    QLabel *_secondDefective = nullptr;
    KyvIconButton *_tooltipIcon = nullptr;
    KyvIconButton *_obscuritySwitcher = nullptr;
    bool _tooShort = false;
};
