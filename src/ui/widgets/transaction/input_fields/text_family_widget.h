#pragma once

#include "model/sdk/inputfields/text_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

class InputEntryFrame;
class QLineEdit;
class QPlainTextEdit;

// What the text, text area, numeric and plain password widgets share: one entry filled with the field's
// value, whose every change is written back into the value.
//
// Editable (readOnly false): an outlined entry with the label as its floating label, focusable; no more
// than maxLength characters can be typed (absent or 0: no limit; no counter). A value that came longer is
// shown and kept whole: typing adds nothing to it and deleting shortens it. Read-only (readOnly absent or
// true): the label above a plain entry that cannot be typed into, and no part of the widget takes the
// keyboard focus. The info icon shows when the field has a tooltip; the password kind adds the show/hide
// switch and hides its characters as "*" while obscured.
class TextFamilyWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        Text,
        TextArea,
        Numeric,
        Password
    };

    static constexpr int textAreaLines = 3;

    std::shared_ptr<InputField> inputField() const override { return _field; }
    const std::shared_ptr<TextInputField> &textField() const { return _field; }
    Kind entryKind() const { return _kind; }
    bool isReadOnly() const { return _field->isReadOnly(); }

    // The text rule: optional, or filled in with a value matching the validation pattern.
    bool isConfirmable() const override { return _field->isConfirmable(); }
    bool isFocusable() const override { return !_field->isReadOnly(); }
    std::optional<QString> tooltipText() const override { return _field->tooltip; }

    // The entry's text.
    QString text() const;
    // The entry: a QLineEdit, or a QPlainTextEdit for the text area.
    QWidget *entry() const { return _editor; }
    QLineEdit *lineEdit() const;
    QPlainTextEdit *plainTextEdit() const;
    InputEntryFrame *entryFrame() const { return _frame; }
    // The label above a read-only entry; nullptr when editable.
    QLabel *readOnlyLabel() const { return _readOnlyLabel; }
    KyvIconButton *tooltipIcon() const { return _tooltipIcon; }
    KyvIconButton *obscuritySwitcher() const { return _obscuritySwitcher; }
    // The most characters that may be typed; 0 for no limit.
    int lengthLimit() const;

protected:
    TextFamilyWidget(std::shared_ptr<TextInputField> field, Kind kind,
                     const ClientCustomization &clientCustomization, QWidget *parent);

    void _onObscurityChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _writeValue(const QString &text);
    void _limitPlainText();
    void _applyObscurity();

    std::shared_ptr<TextInputField> _field;
    Kind _kind;
    QWidget *_editor = nullptr;
    InputEntryFrame *_frame = nullptr;
    QLabel *_readOnlyLabel = nullptr;
    KyvIconButton *_tooltipIcon = nullptr;
    KyvIconButton *_obscuritySwitcher = nullptr;
    QString _lastPlainText;
    bool _limiting = false;
};
