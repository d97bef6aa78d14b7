#pragma once

#include "ui/widgets/dialogs/modal_dialog.h"

#include <QDate>

class DatePickerCalendar;
class KyvButton;

// The date picker of a date field: a calendar between an earliest and a latest day, with Cancel and OK.
// OK (or Enter, or a double click on a day) closes it with the chosen QDate; Cancel, the back action and a
// tap beside it close it without result. Enter in the calendar's year box takes the typed year and keeps
// the picker open (DatePickerCalendar).
class DatePickerDialog : public ModalDialog
{
    Q_OBJECT

public:
    DatePickerDialog(const QDate &current, const QDate &first, const QDate &last, bool dark,
                     const QColor &accent, QWidget *parent = nullptr);

    DatePickerCalendar *calendar() const { return _calendar; }
    KyvButton *okButton() const { return _ok; }
    KyvButton *cancelButton() const { return _cancel; }

    void onAccept() override;
    QWidget *initialFocusWidget() override;

private:
    DatePickerCalendar *_calendar;
    KyvButton *_cancel;
    KyvButton *_ok;
};
