#pragma once

#include <QCalendarWidget>
#include <QColor>

class QSpinBox;

// The month view of the date picker. Today carries a rounded outline (in the accent colour, or in
// the selection's text colour while it is the selected day) and bold digits. A year typed into the year
// box counts once the box is left, by Enter or otherwise: the selection moves to the same day of the
// shown month in that year (the last day of a shorter month, within the allowed range). Enter in the
// year box only leaves the box; the picker stays open on the days.
class DatePickerCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    DatePickerCalendar(const QColor &todayMark, const QColor &todayMarkOnSelection,
                       QWidget *parent = nullptr);

    // The box in which the user types a year; shown by a click on the year.
    QSpinBox *yearEdit() const { return _yearEdit; }
    // The day marked as today: the current date when the calendar was made.
    QDate today() const { return _today; }

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void _applyShownYear();

    QColor _todayMark;
    QColor _todayMarkOnSelection;
    QDate _today;
    QSpinBox *_yearEdit = nullptr; // the calendar's own child
};
