// The date field at both sides of UTC: the value is seconds since 1970 in UTC, the entry the local day.

#include "input_field_host.h"

#include "model/sdk/inputfields/date_input_field.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/transaction/input_fields/date_picker_calendar.h"
#include "ui/widgets/transaction/input_fields/date_picker_dialog.h"
#include "ui/widgets/transaction/input_fields/date_widget.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "utils/app_localizations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Switches local time for the whole process: tzset() makes the C library read TZ again. The zone
// stays until the next call, so a test that compares local days sets its own zone first, before it
// builds the widget.
void useTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Clicks the entry and waits until the date picker is the top route, as it need not be there when
// the click returns. Gives null on timeout or when some other route is on top, so callers verify
// the result before using it.
DatePickerDialog *openPicker(InputFieldHost &host, DateWidget *widget)
{
    QTest::mouseClick(widget->entry(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return qobject_cast<DatePickerDialog *>(host.navigator()->topRoute()); }))
        return nullptr;
    return qobject_cast<DatePickerDialog *>(host.navigator()->topRoute());
}

// An editable date field of `value`, shown in UTC, with its picker open.
struct OpenPicker
{
    InputFieldHost host;
    std::shared_ptr<DateInputField> field;
    DateWidget *widget = nullptr;
    DatePickerDialog *picker = nullptr;

    bool open(const QString &value)
    {
        useTimeZone("UTC");
        field = fieldFrom<DateInputField>(
            QStringLiteral(R"({"type": "_date_", "readOnly": false, "value": "%1"})")
                .arg(value)
                .toStdString());
        widget = qobject_cast<DateWidget *>(host.add(field));
        if (!widget || !host.show())
            return false;
        picker = openPicker(host, widget);
        return picker != nullptr;
    }
};

// Clicks the year of the picker's calendar and answers its year box, focused and with its text selected.
QSpinBox *openYearBox(DatePickerDialog *picker)
{
    auto *yearButton = picker->calendar()->findChild<QWidget *>(u"qt_calendar_yearbutton"_s);
    if (!yearButton)
        return nullptr;
    QTest::mouseClick(yearButton, Qt::LeftButton);
    QSpinBox *yearEdit = picker->calendar()->yearEdit();
    if (!yearEdit || !QTest::qWaitFor([yearEdit] { return yearEdit->hasFocus(); }))
        return nullptr;
    return yearEdit;
}

// How many pixels of `image` have exactly the colour `color`.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb();
    return count;
}

} // namespace

class TestDateWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    // The zone is process-wide state, so the last test's choice is undone here.
    void cleanupTestCase() { useTimeZone("UTC"); }

    // The zone switches within the process; each row checks that the switch took effect.
    void valueAndDisplayAcrossZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // Expected distance from UTC at second 0, in seconds, positive to the east.
        QTest::addColumn<int>("offsetAt1970");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC, epoch") << QByteArray("UTC") << 0 << u"0"_s << u"1970-01-01"_s;
        QTest::newRow("Berlin, epoch") << QByteArray("Europe/Berlin") << 3600 << u"0"_s << u"1970-01-01"_s;
        QTest::newRow("Tokyo, epoch") << QByteArray("Asia/Tokyo") << 9 * 3600 << u"0"_s << u"1970-01-01"_s;
        // West of UTC, second 0 still belongs to the previous day: midnight minus five hours is
        // 19:00 on 31 December 1969.
        QTest::newRow("New York, epoch")
            << QByteArray("America/New_York") << -5 * 3600 << u"0"_s << u"1969-12-31"_s;
        QTest::newRow("Honolulu, epoch")
            << QByteArray("Pacific/Honolulu") << -10 * 3600 << u"0"_s << u"1969-12-31"_s;
        // This row and the next are one second apart and pin the day boundary: with Berlin one
        // hour ahead, 22:59:59 UTC is 23:59:59 on 6 March, and 23:00 UTC is already midnight of 7
        // March.
        QTest::newRow("Berlin, late evening UTC")
            << QByteArray("Europe/Berlin") << 3600 << u"1709765999"_s << u"2024-03-06"_s; // 22:59:59 UTC
        QTest::newRow("Berlin, next day")
            << QByteArray("Europe/Berlin") << 3600 << u"1709766000"_s << u"2024-03-07"_s; // 23:00 UTC
        // Negative values are valid: -86400 is 31 December 1969, 00:00 UTC, which is 19:00 on 30
        // December in New York.
        QTest::newRow("New York, before 1970")
            << QByteArray("America/New_York") << -5 * 3600 << u"-86400"_s << u"1969-12-30"_s;
        QTest::newRow("surrounding blanks") << QByteArray("UTC") << 0 << u" 1700000000 "_s << u"2023-11-14"_s;
    }

    void valueAndDisplayAcrossZones()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, offsetAt1970);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        useTimeZone(zone);
        // Where zone data is missing, local time can silently stay at UTC; without this check such
        // a row would fail later with a misleading date, or pass without testing its zone.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(0).offsetFromUtc(), offsetAt1970);
        InputFieldHost host;
        auto field = fieldFrom<DateInputField>(R"({"type": "_date_", "label": "Birthday"})");
        // Assigned before the widget is created, because the widget takes its date from the field
        // at that moment.
        field->value = value;
        auto *widget = qobject_cast<DateWidget *>(host.add(field));
        QVERIFY(host.show());
        QCOMPARE(widget->entry()->text(), shown);
        // The value is written back as whole seconds, unchanged.
        QCOMPARE(field->value, std::optional<QString>(value.trimmed()));
    }

    void unreadableValueBecomesNow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("letters") << u"abc"_s;
        QTest::newRow("fraction") << u"1700000000.5"_s;
        // A null string is still a value that is present, so this is a different case from the
        // absent value tested further down.
        QTest::newRow("empty") << QString();
        // The number fits into 64 bits, but not once it is multiplied by 1000 for milliseconds, so
        // reading the digits alone is not enough to reject it.
        QTest::newRow("beyond the range") << u"99999999999999999"_s;
    }

    void unreadableValueBecomesNow()
    {
        QFETCH(QString, value);
        useTimeZone("Europe/Berlin");
        LogCapture log;
        InputFieldHost host;
        auto field = fieldFrom<DateInputField>(R"({"type": "_date_"})");
        field->value = value;
        // The clock is read on both sides of the creation, so the replacement value must lie
        // between the two readings, however slow the machine is.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        auto *widget = qobject_cast<DateWidget *>(host.add(field));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY(host.show());
        QCOMPARE(widget->entry()->text(), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        const qint64 seconds = field->value->toLongLong();
        QVERIFY(seconds >= before && seconds <= after);
        // Exactly one error is expected, with asterisks in place of the text that could not be
        // read.
        QCOMPARE(log.records(u"ERROR"_s),
                 QStringList{u"[DateWidget] Unable to convert unix timestamp: ***"_s});
        // Every string contains the empty one, so the check that the value stays out of the log
        // would fail for the empty row.
        if (!value.isEmpty())
            QVERIFY(!log.text().contains(value));
    }

    void absentValueIsNow()
    {
        InputFieldHost host;
        auto field = fieldFrom<DateInputField>(R"({"type": "_date_"})");
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        host.add(field);
        // The value is there as soon as the widget exists; the window is not even shown.
        QVERIFY(field->value);
        QVERIFY(field->value->toLongLong() >= before);
    }

    // A picked day becomes its local midnight.
    void pickingADay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("value");
        // Both rows pick 7 March 2024. New York's midnight comes six hours after Berlin's, hence
        // 1709787600 - 1709766000 = 21600 seconds.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << u"1709766000"_s;      // 2024-03-06T23:00Z
        QTest::newRow("New York") << QByteArray("America/New_York") << u"1709787600"_s; // 2024-03-07T05:00Z
    }

    void pickingADay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, value);
        useTimeZone(zone);
        InputFieldHost host;
        // 86400000 seconds are exactly 1000 days, in September 1972: inside the calendar's range
        // and far from the day picked below.
        auto field = fieldFrom<DateInputField>(
            R"({"type": "_date_", "label": "Day", "readOnly": false, "value": "86400000"})");
        auto *widget = qobject_cast<DateWidget *>(host.add(field));
        QVERIFY(host.show());
        QVERIFY(widget->isFocusable());
        QVERIFY(widget->entryFrame()->isOutlined());
        QVERIFY(widget->entryFrame()->isLabelFloating());

        DatePickerDialog *picker = openPicker(host, widget);
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->selectedDate(), widget->date().date());
        // The calendar starts at 1970 even though the entry can display earlier days, as the New
        // York rows above show.
        QCOMPARE(picker->calendar()->minimumDate(), QDate(1970, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate::currentDate().addDays(36500));
        picker->calendar()->setSelectedDate(QDate(2024, 3, 7));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        // Closing the picker is not finished when the click returns, so the checks below wait for
        // it.
        QTRY_VERIFY(!widget->isPicking());
        QVERIFY(!host.navigator()->topRoute());
        QCOMPARE(widget->entry()->text(), u"2024-03-07"_s);
        QCOMPARE(field->value, std::optional<QString>(value));
        // One pick is one change; the value the widget writes back when it is created is not
        // reported.
        QCOMPARE(host.changes, 1);
        QTRY_VERIFY(widget->entry()->hasFocus());
    }

    void closingThePickerChangesNothing()
    {
        OpenPicker open;
        QVERIFY(open.open(u"1700000000"_s));
        auto &[host, field, widget, picker] = open;
        picker->calendar()->setSelectedDate(QDate(2001, 1, 1));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!widget->isPicking());
        QVERIFY(!host.navigator()->topRoute());
        QCOMPARE(widget->entry()->text(), u"2023-11-14"_s);
        QCOMPARE(field->value, std::optional<QString>(u"1700000000"_s));
        QCOMPARE(host.changes, 0);

        // The keyboard opens it too; Escape closes it.
        widget->entry()->setFocus();
        QTest::keyClick(widget->entry(), Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<DatePickerDialog *>(host.navigator()->topRoute()));
        QTest::keyClick(host.navigator()->topRoute()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!widget->isPicking());
        QVERIFY(!host.navigator()->topRoute());
        QCOMPARE(field->value, std::optional<QString>(u"1700000000"_s));
    }

    // A year typed into the calendar's year box counts once the box is left: Enter leaves the box and
    // keeps the picker open on the days (a second Enter picks the day); a click on OK leaves the box and
    // picks the day. The selection moves to the same day of that year, or the nearest one that exists
    // and is allowed.
    void typedYearIsTaken_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<int>("year"); // 0: the latest allowed year
        QTest::addColumn<QDate>("picked");
        const QDate last = QDate::currentDate().addDays(36500);
        QTest::newRow("Enter") << u"1700000000"_s << u"enter"_s << 1999 << QDate(1999, 11, 14);
        QTest::newRow("keypad Enter") << u"1700000000"_s << u"keypad"_s << 1985 << QDate(1985, 11, 14);
        QTest::newRow("click on OK") << u"1700000000"_s << u"ok"_s << 2001 << QDate(2001, 11, 14);
        QTest::newRow("29 February into a common year")
            << u"1709164800"_s << u"enter"_s << 2023 << QDate(2023, 2, 28); // 2024-02-29
        QTest::newRow("past the latest day")
            << u"1704067199"_s << u"enter"_s << 0 << std::min(QDate(last.year(), 12, 31), last); // 2023-12-31
    }

    void typedYearIsTaken()
    {
        QFETCH(QString, value);
        QFETCH(QString, leaveBy);
        QFETCH(int, year);
        QFETCH(QDate, picked);
        if (year == 0)
            year = QDate::currentDate().addDays(36500).year();
        OpenPicker open;
        QVERIFY(open.open(value));
        auto &[host, field, widget, picker] = open;
        QSpinBox *yearEdit = openYearBox(picker);
        QVERIFY(yearEdit);
        QTest::keyClicks(yearEdit, QString::number(year));

        if (leaveBy == u"ok"_s) {
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        } else {
            const bool keypad = leaveBy == u"keypad"_s;
            QTest::keyClick(yearEdit, keypad ? Qt::Key_Enter : Qt::Key_Return,
                            keypad ? Qt::KeypadModifier : Qt::NoModifier);
            // The box is left; the picker stays open and shows the day in that year.
            QTRY_VERIFY(!yearEdit->isVisible());
            QCOMPARE(host.navigator()->topRoute(), picker);
            QCOMPARE(picker->calendar()->selectedDate(), picked);
            QCOMPARE(picker->calendar()->yearShown(), picked.year());
            QVERIFY(picker->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(host.changes, 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_VERIFY(!widget->isPicking());
        QCOMPARE(widget->entry()->text(), picked.toString(u"yyyy-MM-dd"_s));
        QCOMPARE(field->value,
                 std::optional<QString>(QString::number(picked.startOfDay().toSecsSinceEpoch())));
        QCOMPARE(host.changes, 1);
    }

    // Escape in the year box drops the typed year and leaves only the box.
    void escapeInTheYearBoxKeepsTheDate()
    {
        OpenPicker open;
        QVERIFY(open.open(u"1700000000"_s));
        auto &[host, field, widget, picker] = open;
        QSpinBox *yearEdit = openYearBox(picker);
        QVERIFY(yearEdit);
        QTest::keyClicks(yearEdit, u"1999"_s);
        QTest::keyClick(yearEdit, Qt::Key_Escape);
        QTRY_VERIFY(!yearEdit->isVisible());
        QCOMPARE(host.navigator()->topRoute(), picker);
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2023, 11, 14));
        QCOMPARE(picker->calendar()->yearShown(), 2023);
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!widget->isPicking());
        QCOMPARE(field->value, std::optional<QString>(u"1700000000"_s));
    }

    // Today carries an outline in the accent colour and bold digits; other days have neither.
    void todayIsMarked()
    {
        OpenPicker open;
        QVERIFY(open.open(u"1700000000"_s));
        auto &[host, field, widget, picker] = open;
        DatePickerCalendar *calendar = picker->calendar();
        const QDate today = calendar->today();
        QCOMPARE(today, QDate::currentDate());
        QCOMPARE(calendar->dateTextFormat(today).fontWeight(), int(QFont::Bold));
        QVERIFY(calendar->dateTextFormat(today.addDays(1)).fontWeight() != int(QFont::Bold));

        auto *days = calendar->findChild<QAbstractItemView *>(u"qt_calendar_calendarview"_s);
        QVERIFY(days);
        const QColor accent = host.customization.getBaseColor();
        // A month without today and without the selection: no mark. Today's month: the mark.
        calendar->setCurrentPage(2023, 10);
        QCOMPARE(pixelsOf(days->grab().toImage(), accent), 0);
        calendar->setCurrentPage(today.year(), today.month());
        QVERIFY(pixelsOf(days->grab().toImage(), accent) > 20);
        // On the selected day the mark takes the selection's text colour.
        calendar->setSelectedDate(today);
        QVERIFY(pixelsOf(days->grab().toImage(), KyvColors::onAccent(false)) > 20);
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!widget->isPicking());
    }

    void readOnlyDateOpensNoPicker_data()
    {
        QTest::addColumn<QString>("item");
        // An absent "readOnly" means read-only, so both rows expect the same behaviour.
        QTest::newRow("readOnly absent")
            << QStringLiteral(R"({"type": "_date_", "label": "Valid until", "value": "0"})");
        QTest::newRow("readOnly true") << QStringLiteral(
            R"({"type": "_date_", "label": "Valid until", "value": "0", "readOnly": true})");
    }

    void readOnlyDateOpensNoPicker()
    {
        QFETCH(QString, item);
        useTimeZone("UTC");
        InputFieldHost host;
        auto *widget = qobject_cast<DateWidget *>(host.add(fieldFrom(item.toStdString())));
        QVERIFY(host.show());
        QVERIFY(!widget->isFocusable());
        QCOMPARE(widget->readOnlyLabel()->text(), u"Valid until"_s);
        QVERIFY(!widget->entryFrame()->isOutlined());
        QCOMPARE(widget->entry()->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(widget->entry(), Qt::LeftButton);
        QTest::keyClick(widget->entry(), Qt::Key_Space);
        // A picker may open with a delay, so its absence means something only after the event loop
        // has had time to run.
        QTest::qWait(50);
        QVERIFY(!host.navigator()->topRoute());
        QVERIFY(!widget->entry()->hasFocus());
    }

    void typingIsNeverPossible()
    {
        useTimeZone("UTC");
        InputFieldHost host;
        auto field = fieldFrom<DateInputField>(R"({"type": "_date_", "readOnly": false, "value": "0"})");
        auto *widget = qobject_cast<DateWidget *>(host.add(field));
        QVERIFY(host.show());
        widget->entry()->setFocus();
        // Digits and Backspace would alter an ordinary line edit. Space is left out because it
        // opens the picker.
        QTest::keyClicks(widget->entry(), u"2020"_s);
        QTest::keyClick(widget->entry(), Qt::Key_Backspace);
        QCOMPARE(widget->entry()->text(), u"1970-01-01"_s);
        QCOMPARE(field->value, std::optional<QString>(u"0"_s));
    }

    void valueIsRoundedDown_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("value");
        QTest::newRow("after 1970") << qint64(1500) << u"1"_s;
        // Rounding goes down, not towards zero: -1.5 seconds becomes -2, where plain integer
        // division would give -1.
        QTest::newRow("before 1970") << qint64(-1500) << u"-2"_s;
        // A whole second must stay as it is, which rules out simply subtracting one from each
        // negative value.
        QTest::newRow("whole second before 1970") << qint64(-2000) << u"-2"_s;
    }

    void valueIsRoundedDown()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, value);
        QCOMPARE(DateWidget::valueOf(QDateTime::fromMSecsSinceEpoch(milliseconds)), value);
    }
};

KYV_TEST_MAIN(TestDateWidget)
#include "test_date_widget.moc"
