#include "ui/widgets/transaction/input_fields/date_picker_dialog.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/transaction/input_fields/date_picker_calendar.h"
#include "ui/widgets/ui_texts.h"

#include <QHBoxLayout>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DatePickerDialog::DatePickerDialog(const QDate &current, const QDate &first, const QDate &last, bool dark,
                                   const QColor &accent, QWidget *parent)
    : ModalDialog(dark, parent)
    , _calendar(new DatePickerCalendar(accent, KyvColors::onAccent(dark)))
    , _cancel(new KyvButton(UiTexts::cancel, [this] { closeWithoutResult(); }))
    , _ok(new KyvButton(UiTexts::ok, [this] { onAccept(); }))
{
    setObjectName(u"datePickerDialog"_s);
    DialogOptions options;
    options.widthFraction = 0.8;
    options.barrierDismissible = true;
    setDialogOptions(options);

    _calendar->setObjectName(u"datePickerCalendar"_s);
    LanguageBinding::setAccessibleName(_calendar, UiTexts::chooseDate);
    _calendar->setDateRange(first, last);
    _calendar->setSelectedDate(current);
    _calendar->setGridVisible(false);
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Styles::body(dark).applyTo(_calendar);
    QPalette palette = _calendar->palette();
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, KyvColors::onAccent(dark));
    palette.setColor(QPalette::Base, KyvColors::pageBackground(dark));
    palette.setColor(QPalette::AlternateBase, KyvColors::pageBackground(dark));
    palette.setColor(QPalette::Window, KyvColors::pageBackground(dark));
    palette.setColor(QPalette::Button, KyvColors::pageBackground(dark));
    _calendar->setPalette(palette);
    QTextCharFormat weekend;
    weekend.setForeground(KyvColors::foreground(dark));
    _calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    _calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // The month arrows in the palette's symbols instead of the toolkit's own.
    const QList<std::pair<QString, QString>> arrows{
        {u"qt_calendar_prevmonth"_s, u"assets/icons/arrow_back.svg"_s},
        {u"qt_calendar_nextmonth"_s, u"assets/icons/arrow_forward.svg"_s}};
    for (const auto &[name, asset] : arrows) {
        if (auto *button = _calendar->findChild<QToolButton *>(name)) {
            button->setIcon(KyvAssets::icon(asset, KyvColors::onAccent(dark)));
            button->setIconSize(QSize(20, 20));
        }
    }
    connect(_calendar, &QCalendarWidget::activated, this, [this](const QDate &) { onAccept(); });

    const QColor foreground = KyvColors::accent(dark);
    _cancel->setObjectName(u"datePickerCancelButton"_s);
    _cancel->setLook(
        {.background = KyvColors::pageBackground(dark), .foreground = foreground, .outline = foreground});
    _ok->setObjectName(u"datePickerOkButton"_s);
    _ok->setLook({.background = accent, .foreground = KyvColors::onAccent(dark), .outline = accent});

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 15, 0, 0);
    buttons->setSpacing(15);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_ok, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 15, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(_calendar);
    layout->addLayout(buttons);
}

void DatePickerDialog::onAccept()
{
    // The variant must hold a QDate, because DateWidget::pickDate() ignores a result that does not
    // convert to one.
    close(QVariant::fromValue(_calendar->selectedDate()));
}

QWidget *DatePickerDialog::initialFocusWidget()
{
    // With the focus on the calendar, the arrow keys can change the day at once.
    return _calendar;
}
