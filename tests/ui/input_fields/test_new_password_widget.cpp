// The new-password entry: two entries, the minimum length, the confirmation and the strength bar.

#include "input_field_host.h"

#include "model/sdk/inputfields/password_input_field.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/password_strength_indicator.h"
#include "utils/app_localizations.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Puts a new-password widget for `field` into the host; the cast yields null if the host built
// another kind of widget. The strength bar is on unless a test turns it off.
NewPasswordWidget *addNewPassword(InputFieldHost &host, const std::shared_ptr<PasswordInputField> &field,
                                  bool strengthBar = true)
{
    return qobject_cast<NewPasswordWidget *>(host.add(field, true, strengthBar));
}

// Replaces the text of an entry the way a user would: the click moves the focus there, select-all
// plus Backspace empties it, and the new text arrives key by key. Because these are real key
// events, the widget passes through every intermediate text, so "first" is preceded by "f", "fi"
// and so on.
void retype(QLineEdit *entry, const QString &text)
{
    QTest::mouseClick(entry, Qt::LeftButton);
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
}

} // namespace

class TestNewPasswordWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The locale is fixed to English because the tests compare literal
    // texts such as "Password too short", which would otherwise depend on the machine's language.
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void labelsAndStartValue()
    {
        InputFieldHost host;
        auto field = fieldFrom<PasswordInputField>(R"({"type": "_password_"})");
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        QCOMPARE(field->value, std::optional<QString>(QString()));
        QCOMPARE(widget->passwordFrame()->label(), u"Password"_s);
        QCOMPARE(widget->confirmationFrame()->label(), u"Password confirm"_s);
        QCOMPARE(widget->passwordEntry()->accessibleName(), u"Password"_s);
        // readOnly does not apply; both entries take the focus, the first one first.
        QVERIFY(widget->isFocusable());
        QVERIFY(widget->requestFocus());
        QVERIFY(widget->passwordEntry()->hasFocus());
        // Tab in reading order: the show/hide switch at the first entry's end, then the confirmation.
        QTest::keyClick(widget->passwordEntry(), Qt::Key_Tab);
        QVERIFY(widget->obscuritySwitcher()->hasFocus());
        QTest::keyClick(widget->obscuritySwitcher(), Qt::Key_Tab);
        QVERIFY(widget->confirmationEntry()->hasFocus());

        auto labelled = fieldFrom<PasswordInputField>(R"({"type": "_password_", "label": "PIN"})");
        NewPasswordWidget *pin = addNewPassword(host, labelled);
        QCOMPARE(pin->confirmationFrame()->label(), u"PIN confirm"_s);
    }

    // Typing into both entries; the value follows only while they are equal.
    void newPasswordRule_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("minLength"); // 0: not set
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("tooShort");
        // The expected value is empty for differing entries; QString compares null and empty as
        // equal, so QString() covers both.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("confirmable");
        const QString required = QStringLiteral(R"({"type": "_password_", "optional": false})");
        // The confirmation stays untouched here, so "abc" stands against an empty entry and the
        // value stays empty.
        QTest::newRow("three of eight")
            << required << 8 << u"abc"_s << QString() << true << QString() << false;
        // Length does not hold back the value, only the confirmation: equal entries put "abc" into
        // the field, yet three characters of eight keep it from being confirmable.
        QTest::newRow("three of eight, confirmed")
            << required << 8 << u"abc"_s << u"abc"_s << true << u"abc"_s << false;
        QTest::newRow("eight, confirmation differs")
            << required << 8 << u"abcdefgh"_s << u"abcdefgx"_s << false << QString() << false;
        QTest::newRow("eight, confirmed")
            << required << 8 << u"abcdefgh"_s << u"abcdefgh"_s << false << u"abcdefgh"_s << true;
        QTest::newRow("no minimum") << required << 0 << u"a"_s << u"a"_s << false << u"a"_s << true;
        // The entries differ, so the value is empty, and an optional field may be confirmed with
        // an empty value even while the too-short text shows.
        QTest::newRow("optional, differing") << QStringLiteral(R"({"type": "_password_"})") << 8 << u"abc"_s
                                             << u"x"_s << true << QString() << true;
        // A pattern works like the minimum length: the value is still written, but the field is
        // not confirmable. The next row shows that one digit anywhere is enough, as "abc4" meets
        // "[0-9]" without matching it as a whole.
        QTest::newRow("pattern not met")
            << QStringLiteral(R"({"type": "_password_", "optional": false, "validationPattern": "[0-9]"})")
            << 0 << u"abcd"_s << u"abcd"_s << false << u"abcd"_s << false;
        QTest::newRow("pattern met")
            << QStringLiteral(R"({"type": "_password_", "optional": false, "validationPattern": "[0-9]"})")
            << 0 << u"abc4"_s << u"abc4"_s << false << u"abc4"_s << true;
        // Both texts are cut at four characters as they are typed. "abcdef" and "abcdxy" both end
        // up as "abcd", so the entries count as equal.
        QTest::newRow("limited by maxLength")
            << QStringLiteral(R"({"type": "_password_", "optional": false, "maxLength": 4})") << 0
            << u"abcdef"_s << u"abcdxy"_s << false << u"abcd"_s << true;
    }

    void newPasswordRule()
    {
        QFETCH(QString, item);
        QFETCH(int, minLength);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, tooShort);
        QFETCH(QString, value);
        QFETCH(bool, confirmable);
        auto field = fieldFrom<PasswordInputField>(item.toStdString());
        // Zero leaves the field's minimum unset instead of setting a minimum of 0.
        if (minLength > 0)
            field->minLength = minLength;
        InputFieldHost host;
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        QTest::mouseClick(widget->passwordEntry(), Qt::LeftButton);
        QTest::keyClicks(widget->passwordEntry(), first);
        // Checked before the confirmation is typed, so the too-short text depends on the first
        // entry alone. isVisible() is true only inside a shown window, which is why the host is
        // shown first.
        QCOMPARE(widget->tooShortLabel()->isVisible(), tooShort);
        if (tooShort)
            QCOMPARE(widget->tooShortLabel()->text(), u"Password too short"_s);
        if (!second.isEmpty()) {
            QTest::mouseClick(widget->confirmationEntry(), Qt::LeftButton);
            QTest::keyClicks(widget->confirmationEntry(), second);
        }
        QCOMPARE(field->value, std::optional<QString>(value));
        QCOMPARE(widget->isConfirmable(), confirmable);
        // Every accepted character reports one change, whether or not the value moved; characters
        // beyond maxLength report none. "eight, confirmed" gives 8 + 8 = 16, and the maxLength row
        // gives 4 + 4 = 8 although twelve keys were pressed. The 100 stands in for an unset
        // maximum and only has to exceed the longest text in the table.
        QCOMPARE(host.changes, int(qMin<qsizetype>(first.size(), field->maxLength.value_or(100)) +
                                   qMin<qsizetype>(second.size(), field->maxLength.value_or(100))));
    }

    // The comparison has to run on edits of either entry. After both hold "first", changing only
    // the first entry to "firsT" must empty the value again; if only the confirmation triggered
    // it, the old password would stay in the field. The comparison is also case-sensitive.
    void equalEntriesAfterAChangeOfTheFirst()
    {
        InputFieldHost host;
        auto field = fieldFrom<PasswordInputField>(R"({"type": "_password_", "optional": false})");
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        retype(widget->passwordEntry(), u"first"_s);
        retype(widget->confirmationEntry(), u"first"_s);
        QCOMPARE(field->value, std::optional<QString>(u"first"_s));
        retype(widget->passwordEntry(), u"firsT"_s);
        QCOMPARE(field->value, std::optional<QString>(QString()));
        QVERIFY(!widget->isConfirmable());
    }

    // The messages above the entries; screen readers hear each with its entry, as part of the entry's
    // description.
    void defectiveMessagesAboveTheEntries()
    {
        InputFieldHost host;
        auto field = fieldFrom<PasswordInputField>(R"({"type": "_password_", "optional": false})");
        field->minLength = 6;
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        auto said = [](QWidget *entry) {
            return QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Description);
        };
        const QString invalid = AppLocalizations::of().invalid_input();
        const QString tooShort = AppLocalizations::of().password_too_short();
        auto *firstMessage = widget->findChild<QLabel *>(u"defectiveMessage"_s);
        auto *secondMessage = widget->findChild<QLabel *>(u"confirmationDefectiveMessage"_s);
        QVERIFY(!firstMessage->isVisible());
        QVERIFY(!secondMessage->isVisible());
        QCOMPARE(said(widget->passwordEntry()), QString());

        widget->setDefectiveMessageText(invalid);
        QVERIFY(firstMessage->isVisible());
        QVERIFY(secondMessage->isVisible());
        QCOMPARE(said(widget->passwordEntry()), invalid);
        QCOMPARE(said(widget->confirmationEntry()), invalid);
        // Too short: the too-short text replaces the first message.
        retype(widget->passwordEntry(), u"abc"_s);
        QVERIFY(widget->tooShortLabel()->isVisible());
        QVERIFY(!firstMessage->isVisible());
        QVERIFY(secondMessage->isVisible());
        QCOMPARE(said(widget->passwordEntry()), tooShort);
        QCOMPARE(said(widget->confirmationEntry()), invalid);
        retype(widget->passwordEntry(), u"abcdefg"_s);
        QVERIFY(!widget->tooShortLabel()->isVisible());
        QVERIFY(!firstMessage->isVisible());
        QCOMPARE(said(widget->passwordEntry()), QString());
        retype(widget->confirmationEntry(), u"abcdefg"_s);
        QVERIFY(!secondMessage->isVisible());
        QCOMPARE(said(widget->confirmationEntry()), QString());
        widget->setDefectiveMessageText(QString());
        QVERIFY(!secondMessage->isVisible());
        QCOMPARE(said(widget->confirmationEntry()), QString());
    }

    // One switch serves both entries. The texts differ on purpose, so that each entry can be told
    // apart once revealed.
    void switchRevealsBothAndKeepsFocus()
    {
        InputFieldHost host;
        auto field =
            fieldFrom<PasswordInputField>(R"({"type": "_password_", "tooltip": "At least 8 characters"})");
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        QVERIFY(widget->tooltipIcon());
        QCOMPARE(widget->passwordFrame()->contentPadding().right(), 95);
        retype(widget->passwordEntry(), u"pw1"_s);
        retype(widget->confirmationEntry(), u"pw2"_s);
        // The mask is an asterisk per character, not the password character of the platform's
        // style.
        QCOMPARE(widget->passwordEntry()->displayText(), u"***"_s);
        QCOMPARE(widget->confirmationEntry()->displayText(), u"***"_s);
        // Typing has already raised the counter, so the switch is measured against the count at
        // this point.
        const int changes = host.changes;
        QTest::mouseClick(widget->obscuritySwitcher(), Qt::LeftButton);
        QCOMPARE(widget->passwordEntry()->displayText(), u"pw1"_s);
        QCOMPARE(widget->confirmationEntry()->displayText(), u"pw2"_s);
        // The last retype() left the focus in the confirmation, so this expects the first entry to
        // have it after the switch is clicked.
        QVERIFY(widget->passwordEntry()->hasFocus());
        // Switching reports exactly one change, although neither text was edited.
        QCOMPARE(host.changes, changes + 1);
        QTest::mouseClick(widget->obscuritySwitcher(), Qt::LeftButton);
        QCOMPARE(widget->confirmationEntry()->displayText(), u"***"_s);
        QVERIFY(widget->passwordEntry()->hasFocus());
    }

    // Scores 0..4 fill 20 % to 100 %: red, yellow, yellow, green, green; the empty password nothing.
    void strengthBar_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("score");
        QTest::addColumn<qreal>("strength");
        QTest::addColumn<QRgb>("color");
        // The empty password has score 0 like the next row, so the score alone does not decide the
        // filling: a score gives (score + 1) * 0.2, which would be 0.2 here instead of 0.
        QTest::newRow("empty") << QString() << 0 << 0.0 << PasswordStrengthIndicator::red;
        QTest::newRow("score 0") << u"password"_s << 0 << 0.2 << PasswordStrengthIndicator::red;
        QTest::newRow("score 1") << u"Summer2024"_s << 1 << 0.4 << PasswordStrengthIndicator::yellow;
        QTest::newRow("score 2") << u"horse1staple"_s << 2 << 0.6 << PasswordStrengthIndicator::yellow;
        QTest::newRow("score 3") << u"Tr0ub4dor"_s << 3 << 0.8 << PasswordStrengthIndicator::green;
        QTest::newRow("score 4") << u"kX8#pQ2z"_s << 4 << 1.0 << PasswordStrengthIndicator::green;
    }

    void strengthBar()
    {
        QFETCH(QString, password);
        QFETCH(int, score);
        QFETCH(qreal, strength);
        QFETCH(QRgb, color);
        QCOMPARE(PasswordStrengthIndicator::score(password), score);
        InputFieldHost host;
        auto field = fieldFrom<PasswordInputField>(R"({"type": "_password_"})");
        NewPasswordWidget *widget = addNewPassword(host, field);
        QVERIFY(host.show());
        PasswordStrengthIndicator *bar = widget->strengthIndicator();
        QVERIFY(bar);
        QCOMPARE(bar->height(), 5);
        QCOMPARE(bar->width(), widget->passwordFrame()->width());
        QVERIFY(widget->passwordFrame()->hasSquareBottomCorners());
        QCOMPARE(bar->filledWidth(), 0);
        // Typed in one go, so that the bar moves once.
        widget->passwordEntry()->setFocus();
        QTest::keyClicks(widget->passwordEntry(), password);
        // Strength and colour take their final values at once, while the filled width follows by
        // animation; hence the direct comparison here and the waiting one below.
        QCOMPARE(bar->strength(), strength);
        QCOMPARE(bar->barColor(), QColor::fromRgba(color));
        // The width is rounded to whole pixels: a strength of 0.6 on a bar 200 wide would fill
        // 120.
        QTRY_COMPARE_WITH_TIMEOUT(bar->filledWidth(), qRound(strength * bar->width()), 2000);
        QVERIFY(!bar->isAnimating());
        // Row 2 is the middle of the five-pixel bar. The leftmost pixel shows the filling and the
        // rightmost the unfilled track, so an empty bar skips the first check and a full bar the
        // second.
        const QImage picture = bar->grab().toImage();
        if (strength > 0)
            QCOMPARE(picture.pixelColor(0, 2), QColor::fromRgba(color));
        if (strength < 1)
            QCOMPARE(picture.pixelColor(picture.width() - 1, 2), QColor::fromRgba(0xFFEAEBED));
    }

    void strengthBarMovesOver400Milliseconds()
    {
        InputFieldHost host;
        NewPasswordWidget *widget =
            addNewPassword(host, fieldFrom<PasswordInputField>(R"({"type": "_password_"})"));
        QVERIFY(host.show());
        PasswordStrengthIndicator *bar = widget->strengthIndicator();
        // Started before the text is set, so that the measured time covers the whole animation.
        QElapsedTimer timer;
        timer.start();
        widget->passwordEntry()->setText(u"kX8#pQ2z"_s);
        // No event loop has run since setText(), so the animation is under way but cannot have
        // reached the end.
        QVERIFY(bar->isAnimating());
        QVERIFY(bar->filledWidth() < bar->width());
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isAnimating(), 2000);
        // The bound lies below 400 to allow for timer granularity. Only a lower bound is checked
        // closely; the 2000 above leaves room for a slow machine.
        QVERIFY(timer.elapsed() >= 350);
        QCOMPARE(bar->filledWidth(), bar->width());
        widget->passwordEntry()->clear();
        QTRY_COMPARE_WITH_TIMEOUT(bar->filledWidth(), 0, 2000);
    }

    void withoutStrengthBar()
    {
        InputFieldHost host;
        NewPasswordWidget *widget =
            addNewPassword(host, fieldFrom<PasswordInputField>(R"({"type": "_password_"})"), false);
        QVERIFY(host.show());
        QVERIFY(!widget->strengthIndicator());
        // The accessor alone could return null while a bar still existed as a child, so the
        // children are searched too.
        QVERIFY(!widget->findChild<PasswordStrengthIndicator *>());
        QVERIFY(!widget->passwordFrame()->hasSquareBottomCorners());
    }
};

KYV_TEST_MAIN(TestNewPasswordWidget)
#include "test_new_password_widget.moc"
