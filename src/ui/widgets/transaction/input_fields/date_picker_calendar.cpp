#include "ui/widgets/transaction/input_fields/date_picker_calendar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTextCharFormat>

using namespace Qt::StringLiterals;

namespace {
constexpr int markInset = 2;
constexpr qreal markRadius = 4;
constexpr qreal markWidth = 2;
} // namespace

DatePickerCalendar::DatePickerCalendar(const QColor &todayMark, const QColor &todayMarkOnSelection,
                                       QWidget *parent)
    : QCalendarWidget(parent)
    , _todayMark(todayMark)
    , _todayMarkOnSelection(todayMarkOnSelection)
    , _today(QDate::currentDate())
{
    // The toolkit's own year box: its value counts for the shown page only, not for the selection.
    _yearEdit = findChild<QSpinBox *>(u"qt_calendar_yearedit"_s);
    if (_yearEdit) {
        _yearEdit->installEventFilter(this);
        connect(_yearEdit, &QAbstractSpinBox::editingFinished, this, &DatePickerCalendar::_applyShownYear);
    }
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    setDateTextFormat(_today, bold);
}

bool DatePickerCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _yearEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Leaving the box takes the typed year; the key goes no further, so the picker stays open.
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void DatePickerCalendar::_applyShownYear()
{
    const QDate selected = selectedDate();
    const QDate firstOfMonth(yearShown(), monthShown(), 1);
    if (!selected.isValid() || !firstOfMonth.isValid())
        return;
    QDate day = firstOfMonth.addDays(qMin(selected.day(), firstOfMonth.daysInMonth()) - 1);
    if (minimumDate().isValid() && day < minimumDate())
        day = minimumDate();
    if (maximumDate().isValid() && day > maximumDate())
        day = maximumDate();
    if (day != selected)
        setSelectedDate(day);
}

void DatePickerCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    if (date != _today)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(date == selectedDate() ? _todayMarkOnSelection : _todayMark, markWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(markInset, markInset, -markInset, -markInset), markRadius,
                             markRadius);
    painter->restore();
}
