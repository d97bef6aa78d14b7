#pragma once

#include "base/guarded_task.h"
#include "model/sdk/inputfields/date_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

#include <QDateTime>

class InputEntryFrame;
class QLineEdit;

// A date. The field's value is always the shown moment as whole seconds since 1970-01-01 UTC; the entry
// shows its local calendar day as year-month-day ("2024-03-07"). Nothing can be typed: an editable field
// opens a date picker (from 1970-01-01 to 36500 days after today) on a click, Space, F4 or Alt+Down, and
// a picked day's local midnight becomes the date.
class DateWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    static constexpr int latestDayOffset = 36500;

    DateWidget(std::shared_ptr<DateInputField> inputField, const ClientCustomization &clientCustomization,
               QWidget *parent = nullptr);

    std::shared_ptr<InputField> inputField() const override { return _field; }
    const std::shared_ptr<DateInputField> &field() const { return _field; }
    bool isFocusable() const override { return !_field->isReadOnly(); }
    std::optional<QString> tooltipText() const override { return _field->tooltip; }

    const QDateTime &date() const { return _date; }
    QLineEdit *entry() const { return _entry; }
    InputEntryFrame *entryFrame() const { return _frame; }
    QLabel *readOnlyLabel() const { return _readOnlyLabel; }
    KyvIconButton *tooltipIcon() const { return _tooltipIcon; }

    // Opens the date picker over the window and takes the picked day; nothing for a read-only field or
    // when the picker closes without a choice.
    GuardedTask<void> pickDate();
    // True from the picker's opening until the picked day (or none) has been taken.
    bool isPicking() const { return _picking; }

    // Whole seconds since 1970-01-01 UTC, rounded down, as decimal text.
    static QString valueOf(const QDateTime &moment);
    // The local calendar day as "yyyy-MM-dd".
    static QString displayTextOf(const QDateTime &moment);
    // The moment that a value in whole seconds since 1970-01-01 UTC names; nothing when it is not an
    // integer or lies outside the representable range.
    static std::optional<QDateTime> parseValue(const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setDate(const QDateTime &date);

    std::shared_ptr<DateInputField> _field;
    QDateTime _date;
    QLineEdit *_entry = nullptr;
    InputEntryFrame *_frame = nullptr;
    QLabel *_readOnlyLabel = nullptr;
    KyvIconButton *_tooltipIcon = nullptr;
    bool _picking = false;
};
