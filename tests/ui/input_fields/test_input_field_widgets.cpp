// The data field widgets of the transaction screens, driven with real key and mouse events.

#include "input_field_host.h"

#include "model/sdk/inputfields/text_input_field.h"
#include "platform/kyv_client.h"
#include "support/link_catcher.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/route.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/tooltip_widget.h"
#include "ui/widgets/transaction/input_fields/date_widget.h"
#include "ui/widgets/transaction/input_fields/fixedtext_widget.h"
#include "ui/widgets/transaction/input_fields/header_widget.h"
#include "ui/widgets/transaction/input_fields/hidden_widget.h"
#include "ui/widgets/transaction/input_fields/image_widget.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/transaction/input_fields/invalid_input_field_widget.h"
#include "ui/widgets/transaction/input_fields/link_widget.h"
#include "ui/widgets/transaction/input_fields/meta_widget.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/numeric_widget.h"
#include "ui/widgets/transaction/input_fields/password_widget.h"
#include "ui/widgets/transaction/input_fields/spacing_widget.h"
#include "ui/widgets/transaction/input_fields/text_area_widget.h"
#include "ui/widgets/transaction/input_fields/text_widget.h"
#include "ui/widgets/transaction/upload_widget.h"
#include "utils/app_localizations.h"

#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Types into a text-family entry as a person would: click into it, then the keys.
void typeInto(TextFamilyWidget *widget, const QString &text)
{
    QTest::mouseClick(widget->entry(), Qt::LeftButton);
    // Sends one character at a time, so each accepted key is a change of its own and a test can
    // compare the number of changes with the length of the text. A line break goes in as the
    // Return key.
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(widget->entry(), Qt::Key_Return);
        else
            QTest::keyClicks(widget->entry(), QString(c));
    }
}

// Receives the links that the platform would open.
QString pngBase64(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

class TestInputFieldWidgets : public QObject
{
    Q_OBJECT

private slots:
    // The language is fixed because several tests compare literal English texts, such as "Invalid
    // Input!".
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    // Runs after each test function and each data row, even a failed one, so a dark row cannot
    // colour the tests that follow.
    void cleanup() { setDarkModeOn(false); }

    void factoryPicksTheWidgetOfEachKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("newPassword");
        QTest::addColumn<QString>("className");
        QTest::newRow("text") << R"({"type": "_text_"})" << false << "TextWidget";
        QTest::newRow("text area") << R"({"type": "_textarea_"})" << false << "TextAreaWidget";
        QTest::newRow("numeric") << R"({"type": "_numeric_"})" << false << "NumericWidget";
        QTest::newRow("password") << R"({"type": "_password_"})" << false << "PasswordWidget";
        // The type is the same as in the row above; only the flag passed to the factory selects
        // the other widget.
        QTest::newRow("new password") << R"({"type": "_password_"})" << true << "NewPasswordWidget";
        QTest::newRow("date") << R"({"type": "_date_"})" << false << "DateWidget";
        QTest::newRow("header") << R"({"type": "_header_", "label": "H"})" << false << "HeaderWidget";
        QTest::newRow("fixed text") << R"({"type": "_fixedtext_", "label": "F"})" << false
                                    << "FixedtextWidget";
        QTest::newRow("spacing") << R"({"type": "_spacing_"})" << false << "SpacingWidget";
        QTest::newRow("hidden") << R"({"type": "_hidden_", "value": "v"})" << false << "HiddenWidget";
        // "name", "value" and "readOnly" are all given here. With only the name, the item counts
        // as defective, as the last row of confirmability_data() has it.
        QTest::newRow("meta") << R"({"type": "_meta_", "name": "n", "value": "v", "readOnly": true})" << false
                              << "MetaWidget";
        QTest::newRow("link") << R"({"type": "_link_"})" << false << "LinkWidget";
        QTest::newRow("image") << R"({"type": "_image_"})" << false << "ImageWidget";
        QTest::newRow("upload") << R"({"type": "upload", "label": "U"})" << false << "UploadWidget";
        // Upload is the one kind written without underscores. With them the type is unknown and
        // gives the error widget rather than nothing.
        QTest::newRow("unknown type") << R"({"type": "_upload_"})" << false << "InvalidInputFieldWidget";
        // A known type is not enough: a header must also bring its label.
        QTest::newRow("header without label")
            << R"({"type": "_header_"})" << false << "InvalidInputFieldWidget";
    }

    void factoryPicksTheWidgetOfEachKind()
    {
        QFETCH(QString, item);
        QFETCH(bool, newPassword);
        QFETCH(QString, className);
        const std::shared_ptr<InputField> field = fieldFrom(item.toStdString());
        // The widget gets no parent here, so the test owns it and deletes it through the
        // unique_ptr.
        std::unique_ptr<InputFieldWidget> widget(InputFieldWidget::fromInputField(
            field, ClientCustomization::dummyClientCustomization(), {}, newPassword));
        // Compares the exact class name, since qobject_cast would also accept a subclass of the
        // expected widget.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->inputField(), field);
    }

    // The rule of each kind, applied to what the user typed (nothing typed: the field as it came).
    void confirmability_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmable");
        // Builds an editable, required item. `extra` goes in just before the closing brace and
        // must bring its own leading comma: a type of "_text_" without extra gives {"type":
        // "_text_", "readOnly": false, "optional": false}.
        const auto required = [](const char *type, const char *extra = "") {
            return u"{\"type\": \"%1\", \"readOnly\": false, \"optional\": false%2}"_s.arg(
                QString::fromLatin1(type), QString::fromLatin1(extra));
        };
        // The four kinds with a typed entry share one rule, so each gets the same six rows.
        for (const char *type : {"_text_", "_textarea_", "_numeric_", "_password_"}) {
            const QString t = QString::fromLatin1(type);
            // An item that says nothing about "optional" may stay empty.
            QTest::addRow("%s optional absent, empty", type)
                << u"{\"type\": \"%1\", \"readOnly\": false}"_s.arg(t) << QString() << true;
            QTest::addRow("%s required, empty", type) << required(type) << QString() << false;
            QTest::addRow("%s required, filled", type) << required(type) << u"x"_s << true;
            QTest::addRow("%s digit pattern, letters", type)
                << required(type, R"(, "validationPattern": "[0-9]")") << u"abc"_s << false;
            // The pattern is searched for, not matched against the whole text: the 1 in "abc1"
            // satisfies [0-9]. The next row shows that anchors are needed to demand digits
            // throughout.
            QTest::addRow("%s digit pattern matches anywhere", type)
                << required(type, R"(, "validationPattern": "[0-9]")") << u"abc1"_s << true;
            QTest::addRow("%s anchored pattern", type)
                << required(type, R"(, "validationPattern": "^[0-9]+$")") << u"abc1"_s << false;
        }
        QTest::newRow("read-only required text with value")
            << R"({"type": "_text_", "optional": false, "value": "given"})" << QString() << true;
        // Being read-only does not excuse a required field from being empty, although the user
        // cannot fill it in.
        QTest::newRow("read-only required text without value")
            << R"({"type": "_text_", "optional": false})" << QString() << false;
        QTest::newRow("required upload, nothing attached")
            << R"({"type": "upload", "label": "U", "optional": false})" << QString() << false;
        QTest::newRow("optional upload") << R"({"type": "upload", "label": "U"})" << QString() << true;
        // Passes with nothing entered, because the date widget fills an absent value with the
        // current time.
        QTest::newRow("required date")
            << R"({"type": "_date_", "readOnly": false, "optional": false})" << QString() << true;
        QTest::newRow("link") << R"({"type": "_link_", "value": "https:\/\/x.example"})" << QString() << true;
        QTest::newRow("header") << R"({"type": "_header_", "label": "H"})" << QString() << true;
        // An item that could not be read must not keep the user from confirming.
        QTest::newRow("defective item") << R"({"type": "_meta_", "name": "n"})" << QString() << true;
    }

    void confirmability()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(bool, confirmable);
        InputFieldHost host;
        InputFieldWidget *widget = host.add(fieldFrom(item.toStdString()));
        QVERIFY(host.show());
        // Rows without typed text judge the widget exactly as it was created, including kinds that
        // have no text entry, for which the cast below would give null.
        if (!typed.isEmpty()) {
            auto *entry = qobject_cast<TextFamilyWidget *>(widget);
            QVERIFY(entry);
            // Whoever hears of a change reads the value it brought.
            std::optional<QString> valueAtLastChange;
            // Reads the field while the signal is being delivered. A widget that reported first
            // and stored afterwards would leave "abc" here after "abc1" was typed, though the
            // field itself would be right by the end.
            connect(entry, &InputFieldWidget::changed, this,
                    [&] { valueAtLastChange = entry->inputField()->getValue(); });
            typeInto(entry, typed);
            QCOMPARE(entry->inputField()->getValue(), std::optional<QString>(typed));
            QCOMPARE(valueAtLastChange, std::optional<QString>(typed));
            // One change for each character: "abc1" must report four, neither fewer nor a second
            // one for the same key.
            QCOMPARE(host.changes, typed.size());
        }
        QCOMPARE(widget->isConfirmable(), confirmable);
    }

    // Text set through the accessibility interface, as on-screen keyboards, voice input and screen
    // reader tools set it (AT-SPI's EditableText: SetTextContents replaces the text, InsertText adds to
    // it), is the user's input as typed text is: the value takes it and the screen hears of the change.
    // The value the field came with is no change of the user's.
    void accessibleTextCountsAsInput_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("given"); // the value the field comes with
        QTest::addColumn<bool>("insert");   // false: replace the whole text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        for (const char *type : {"_text_", "_textarea_", "_numeric_", "_password_"}) {
            const QString t = QString::fromLatin1(type);
            QTest::addRow("%s empty, replaced", type) << t << QString() << false << u"42"_s << u"42"_s;
            QTest::addRow("%s empty, inserted", type) << t << QString() << true << u"42"_s << u"42"_s;
            QTest::addRow("%s given, replaced", type) << t << u"ab"_s << false << u"42"_s << u"42"_s;
            QTest::addRow("%s given, inserted", type) << t << u"ab"_s << true << u"42"_s << u"42ab"_s;
        }
    }

    void accessibleTextCountsAsInput()
    {
        QFETCH(QString, type);
        QFETCH(QString, given);
        QFETCH(bool, insert);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QString item =
            uR"({"type": "%1", "readOnly": false, "optional": false, "validationPattern": "[0-9]")"_s.arg(
                type);
        if (!given.isEmpty())
            item += uR"(, "value": "%1")"_s.arg(given);
        item += u'}';
        InputFieldHost host;
        auto *widget = qobject_cast<TextFamilyWidget *>(host.add(fieldFrom(item.toStdString())));
        QVERIFY(widget);
        QVERIFY(host.show());
        QCOMPARE(host.changes, 0);
        QVERIFY(!widget->isConfirmable());
        std::optional<QString> valueAtLastChange;
        connect(widget, &InputFieldWidget::changed, this,
                [&] { valueAtLastChange = widget->inputField()->getValue(); });

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget->entry());
        QVERIFY(accessible);
        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QVERIFY(editable);
        if (insert)
            editable->insertText(0, text);
        else
            editable->replaceText(0, accessible->textInterface()->characterCount(), text);

        QCOMPARE(widget->text(), value);
        QCOMPARE(widget->inputField()->getValue(), std::optional<QString>(value));
        QVERIFY(host.changes > 0);
        QCOMPARE(valueAtLastChange, std::optional<QString>(value));
        QVERIFY(widget->isConfirmable());
    }

    // readOnly absent or true: label above a plain entry that takes neither focus nor keys.
    void readOnlyAndEditable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("readOnly"); // "" for absent
        QTest::addColumn<bool>("editable");
        for (const char *type : {"_text_", "_textarea_", "_numeric_", "_password_"}) {
            QTest::addRow("%s readOnly absent", type) << QString::fromLatin1(type) << QString() << false;
            QTest::addRow("%s readOnly true", type) << QString::fromLatin1(type) << u"true"_s << false;
            QTest::addRow("%s readOnly false", type) << QString::fromLatin1(type) << u"false"_s << true;
        }
    }

    void readOnlyAndEditable()
    {
        QFETCH(QString, type);
        QFETCH(QString, readOnly);
        QFETCH(bool, editable);
        QString item =
            QStringLiteral(R"({"type": "%1", "label": "Customer number", "value": "4711")").arg(type);
        if (!readOnly.isEmpty())
            item += QStringLiteral(R"(, "readOnly": %1)").arg(readOnly);
        item += u"}"_s;
        InputFieldHost host;
        auto *widget = qobject_cast<TextFamilyWidget *>(host.add(fieldFrom(item.toStdString())));
        QVERIFY(widget);
        QVERIFY(host.show());

        QCOMPARE(widget->isFocusable(), editable);
        QCOMPARE(widget->text(), u"4711"_s);
        QCOMPARE(widget->entryFrame()->isOutlined(), editable);
        if (editable) {
            QVERIFY(!widget->readOnlyLabel());
            QCOMPARE(widget->entryFrame()->label(), u"Customer number"_s);
            QCOMPARE(widget->focusNode(), widget->entry());
        } else {
            QVERIFY(widget->readOnlyLabel()->isVisible());
            QCOMPARE(widget->readOnlyLabel()->text(), u"Customer number"_s);
            QVERIFY(!widget->focusNode());
            // Only the symbol buttons (the password's show/hide switch) are controls of their own.
            for (QWidget *child : widget->findChildren<QWidget *>())
                QCOMPARE(child->focusPolicy(),
                         qobject_cast<KyvIconButton *>(child) ? Qt::StrongFocus : Qt::NoFocus);
        }

        QTest::mouseClick(widget->entry(), Qt::LeftButton);
        QCOMPARE(widget->entry()->hasFocus(), editable);
        QTest::keyClick(widget->entry(), Qt::Key_End);
        QTest::keyClicks(widget->entry(), u"9"_s);
        QCOMPARE(widget->text(), editable ? u"47119"_s : u"4711"_s);
        QCOMPARE(widget->inputField()->getValue(), std::optional<QString>(editable ? u"47119"_s : u"4711"_s));
        QCOMPARE(host.changes, editable ? 1 : 0);
    }

    void maxLengthLimitsTyping_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("maxLength"); // "" for absent
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        for (const char *type : {"_text_", "_textarea_", "_numeric_", "_password_"}) {
            const QString t = QString::fromLatin1(type);
            QTest::addRow("%s limit 4", type) << t << u"4"_s << u"123456"_s << u"1234"_s;
            // Zero means no limit, the same as leaving "maxLength" out, and not an entry that
            // takes nothing.
            QTest::addRow("%s limit 0 is none", type) << t << u"0"_s << u"123456"_s << u"123456"_s;
            QTest::addRow("%s absent is none", type) << t << QString() << u"123456"_s << u"123456"_s;
        }
        // A line break uses up one character of the limit: a, b, break, c and d make five, so "ef"
        // is dropped.
        QTest::newRow("text area keeps line breaks within the limit")
            << u"_textarea_"_s << u"5"_s << u"ab\ncdef"_s << u"ab\ncd"_s;
    }

    void maxLengthLimitsTyping()
    {
        QFETCH(QString, type);
        QFETCH(QString, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QString item = QStringLiteral(R"({"type": "%1", "readOnly": false)").arg(type);
        if (!maxLength.isEmpty())
            item += QStringLiteral(R"(, "maxLength": %1)").arg(maxLength);
        item += u"}"_s;
        InputFieldHost host;
        auto *widget = qobject_cast<TextFamilyWidget *>(host.add(fieldFrom(item.toStdString())));
        QVERIFY(host.show());
        typeInto(widget, typed);
        // The text shown and the value stored must both be cut; a limit on the display alone would
        // still send the longer text.
        QCOMPARE(widget->text(), kept);
        QCOMPARE(widget->inputField()->getValue(), std::optional<QString>(kept));
        // No character counter anywhere in the widget.
        for (const QLabel *label : widget->findChildren<QLabel *>())
            QVERIFY2(!label->isVisible() || !label->text().contains(u'/'), qPrintable(label->text()));
    }

    // A value that came longer than maxLength is shown whole and sent as shown; the limit holds for typing
    // only: nothing can be added while the text is at or above it, deleting shortens it, and once below
    // the limit typing fills it up to the limit again. A new password takes each step in both entries.
    void longerValueStaysWhole_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("newPassword");
        QTest::addColumn<bool>("editable");
        const auto item = [](const char *type, const char *readOnly) {
            return u"{\"type\": \"%1\", \"readOnly\": %2, \"maxLength\": 4, \"value\": \"ABCDEFGH\"}"_s.arg(
                QString::fromLatin1(type), QString::fromLatin1(readOnly));
        };
        for (const char *type : {"_text_", "_textarea_", "_numeric_", "_password_"}) {
            QTest::addRow("%s", type) << item(type, "false") << false << true;
            QTest::addRow("%s read-only", type) << item(type, "true") << false << false;
        }
        QTest::newRow("new password") << item("_password_", "false") << true << true;
    }

    void longerValueStaysWhole()
    {
        QFETCH(QString, item);
        QFETCH(bool, newPassword);
        QFETCH(bool, editable);
        InputFieldHost host;
        InputFieldWidget *widget = host.add(fieldFrom(item.toStdString()), newPassword);
        QVERIFY(host.show());
        QList<QWidget *> entries;
        if (auto *twice = qobject_cast<NewPasswordWidget *>(widget))
            entries << twice->passwordEntry() << twice->confirmationEntry();
        else if (auto *single = qobject_cast<TextFamilyWidget *>(widget))
            entries << single->entry();
        QVERIFY(!entries.isEmpty());
        const auto shown = [](QWidget *entry) {
            if (auto *line = qobject_cast<QLineEdit *>(entry))
                return line->text();
            return qobject_cast<QPlainTextEdit *>(entry)->toPlainText();
        };
        // What each entry shows, then the value that would be sent.
        const auto shownAndSent = [&] {
            QStringList texts;
            for (QWidget *entry : std::as_const(entries))
                texts << shown(entry);
            return texts << widget->inputField()->getValue().value_or(u"(absent)"_s);
        };
        const auto everywhere = [&](const QString &text) {
            return QStringList(entries.size() + 1, text);
        };

        QCOMPARE(shownAndSent(), everywhere(u"ABCDEFGH"_s));
        if (!editable)
            return;
        // Each step in every entry, at the end of its text: keys to type (a backspace as "\b").
        const auto step = [&](const QString &keys) {
            for (QWidget *entry : std::as_const(entries)) {
                QTest::mouseClick(entry, Qt::LeftButton);
                QTest::keyClick(entry, Qt::Key_End);
                for (const QChar c : keys) {
                    if (c == u'\b')
                        QTest::keyClick(entry, Qt::Key_Backspace);
                    else
                        QTest::keyClicks(entry, QString(c));
                }
            }
        };
        step(u"XY"_s);
        QCOMPARE(shownAndSent(), everywhere(u"ABCDEFGH"_s));
        step(u"\b"_s);
        QCOMPARE(shownAndSent(), everywhere(u"ABCDEFG"_s));
        step(u"X"_s);
        QCOMPARE(shownAndSent(), everywhere(u"ABCDEFG"_s));
        step(u"\b\b\bX"_s);
        QCOMPARE(shownAndSent(), everywhere(u"ABCD"_s));
        step(u"\bXY"_s);
        QCOMPARE(shownAndSent(), everywhere(u"ABCX"_s));
    }

    void numericEntryTakesAnyCharacter()
    {
        InputFieldHost host;
        auto *widget = qobject_cast<NumericWidget *>(host.add(fieldFrom(
            R"({"type": "_numeric_", "readOnly": false, "optional": false, "validationPattern": "^[0-9]+$"})")));
        QVERIFY(host.show());
        typeInto(widget, u"12ab"_s);
        // The entry does not filter letters. It is the pattern that judges the content: "12ab"
        // fails, and two Backspaces leave "12", which passes.
        QCOMPARE(widget->text(), u"12ab"_s);
        QVERIFY(!widget->isConfirmable());
        QTest::keyClick(widget->entry(), Qt::Key_Backspace);
        QTest::keyClick(widget->entry(), Qt::Key_Backspace);
        QVERIFY(widget->isConfirmable());
    }

    // In a multi-line entry Enter adds a line break; Ctrl+Enter goes on to the screen, which confirms.
    void textAreaLeavesCtrlEnterToTheScreen()
    {
        // Counts how often the accept action reaches the route around the entry.
        class AcceptCounter : public Route
        {
        public:
            int accepted = 0;

        protected:
            void onAccept() override { ++accepted; }
        };
        // Uses a window of its own because the root must be a Route that can be accepted;
        // InputFieldHost puts a plain QWidget there.
        MainWindow window;
        auto *route = new AcceptCounter;
        auto *layout = new QVBoxLayout(route);
        auto *widget = qobject_cast<TextAreaWidget *>(InputFieldWidget::fromInputField(
            fieldFrom(R"({"type": "_textarea_", "readOnly": false})"),
            ClientCustomization::dummyClientCustomization(), [] {}, false, true));
        QVERIFY(widget);
        layout->addWidget(widget);
        window.setRootWidget(route);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        typeInto(widget, u"first\nsecond"_s);
        QCOMPARE(widget->text(), u"first\nsecond"_s);
        // The text was typed with a plain Return in the middle, which must have stayed in the
        // entry.
        QCOMPARE(route->accepted, 0);
        // With Ctrl held, the key has to reach the route exactly once and must not leave a line
        // break behind, hence the second look at the text.
        QTest::keyClick(widget->entry(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(route->accepted, 1);
        QCOMPARE(widget->text(), u"first\nsecond"_s);
    }

    // The switch reveals and hides the characters and leaves the keyboard focus in the entry.
    void passwordSwitchKeepsFocus_data()
    {
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("rightPadding");
        // The right padding keeps the text clear of the icons: 48 pixels for the switch alone, 95
        // when the tooltip icon sits beside it.
        QTest::newRow("without tooltip") << QString() << 48;
        QTest::newRow("with tooltip") << u"Your service password"_s << 95;
    }

    void passwordSwitchKeepsFocus()
    {
        QFETCH(QString, tooltip);
        QFETCH(int, rightPadding);
        auto field = fieldFrom<PasswordInputField>(R"({"type": "_password_", "readOnly": false})");
        if (!tooltip.isEmpty())
            field->tooltip = tooltip;
        InputFieldHost host;
        auto *widget = qobject_cast<PasswordWidget *>(host.add(field));
        QVERIFY(host.show());
        QCOMPARE(widget->entryFrame()->contentPadding().right(), rightPadding);
        QCOMPARE(bool(widget->tooltipIcon()), !tooltip.isEmpty());
        typeInto(widget, u"s3cret"_s);
        auto *edit = widget->lineEdit();
        QCOMPARE(edit->displayText(), u"******"_s);
        QVERIFY(edit->hasFocus());

        KyvIconButton *switcher = widget->obscuritySwitcher();
        QCOMPARE(switcher->iconAsset(), u"assets/icons/visibility.svg"_s);
        QCOMPARE(switcher->accessibleName(), u"Show input"_s);
        QTest::mouseClick(switcher, Qt::LeftButton);
        QCOMPARE(edit->displayText(), u"s3cret"_s);
        QCOMPARE(switcher->iconAsset(), u"assets/icons/visibility_off.svg"_s);
        QCOMPARE(switcher->accessibleName(), u"Hide input"_s);
        QVERIFY(edit->hasFocus());
        // Typing goes on where it was.
        QTest::keyClicks(edit, u"!"_s);
        QCOMPARE(field->value, std::optional<QString>(u"s3cret!"_s));
        QTest::mouseClick(switcher, Qt::LeftButton);
        QCOMPARE(edit->displayText(), u"*******"_s);
        QVERIFY(edit->hasFocus());

        // With the keyboard: Tab goes on to the info icon, when there is one, then to the switch; Space
        // and Enter switch, and the focus goes back into the entry.
        QTest::keyClick(edit, Qt::Key_Tab);
        if (widget->tooltipIcon()) {
            QCOMPARE(QApplication::focusWidget(), widget->tooltipIcon());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), switcher);
        QTest::keyClick(switcher, Qt::Key_Space);
        QCOMPARE(edit->displayText(), u"s3cret!"_s);
        QVERIFY(edit->hasFocus());
        switcher->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(switcher, Qt::Key_Return);
        QCOMPARE(edit->displayText(), u"*******"_s);
        QVERIFY(edit->hasFocus());
    }

    void readOnlyPasswordAllowsNoSelectionWhileHidden()
    {
        InputFieldHost host;
        auto *widget = qobject_cast<PasswordWidget *>(
            host.add(fieldFrom(R"({"type": "_password_", "label": "PUK", "value": "12345678"})")));
        QVERIFY(host.show());
        auto *edit = widget->lineEdit();
        QCOMPARE(edit->displayText(), u"********"_s);
        // A double click normally selects text, so it is the strongest mouse gesture to try on a
        // hidden value.
        QTest::mouseDClick(edit, Qt::LeftButton);
        QVERIFY(!edit->hasSelectedText());
        QVERIFY(!edit->hasFocus());
        // Read-only blocks editing but not the switch: the value can still be revealed, and the
        // entry still gains no focus.
        QTest::mouseClick(widget->obscuritySwitcher(), Qt::LeftButton);
        QCOMPARE(edit->displayText(), u"12345678"_s);
        QVERIFY(!edit->hasFocus());
    }

    // What the transaction screen does with defective fields: mark each, focus the first, and tab on.
    void defectiveMarkingAndFocusOrder()
    {
        InputFieldHost host;
        const QString invalid = AppLocalizations::of().invalid_input();
        QList<InputFieldWidget *> widgets{
            host.add(fieldFrom(R"({"type": "_header_", "label": "Transfer"})")),
            host.add(fieldFrom(R"({"type": "_text_", "label": "Reference", "value": "R-1"})")),
            host.add(
                fieldFrom(R"({"type": "_text_", "label": "Name", "readOnly": false, "optional": false})")),
            host.add(fieldFrom(R"({"type": "_link_", "label": "Terms", "value": "https:\/\/x.example"})")),
            host.add(fieldFrom(R"({"type": "_date_", "label": "Day", "readOnly": false})")),
            host.add(fieldFrom(
                R"({"type": "_textarea_", "label": "Note", "readOnly": false, "optional": false})")),
        };
        QVERIFY(host.show());
        QList<InputFieldWidget *> defective;
        for (InputFieldWidget *widget : widgets) {
            if (!widget->isConfirmable()) {
                widget->setDefectiveMessageText(invalid);
                defective << widget;
            }
        }
        QCOMPARE(defective, (QList<InputFieldWidget *>{widgets[2], widgets[5]}));
        QVERIFY(defective.first()->requestFocus());
        for (InputFieldWidget *widget : widgets) {
            auto *message = widget->findChild<QLabel *>(u"defectiveMessage"_s);
            QCOMPARE(message && message->isVisible(), defective.contains(widget));
            if (message && message->isVisible()) {
                QCOMPARE(message->text(), u"Invalid Input!"_s);
                QCOMPARE(message->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFE31A0B));
            }
        }
        QCOMPARE(QApplication::focusWidget(), widgets[2]->focusNode());
        QCOMPARE(widgets[2]->focusNode()->accessibleDescription(), invalid);

        // Tab visits the editable entries and the link in order; read-only entries and the header are
        // passed over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), qobject_cast<LinkWidget *>(widgets[3])->link());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgets[4]->focusNode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), widgets[5]->focusNode());

        // A message is part of the entry's description next to what it says anyway (a date's hint).
        const QString hint = widgets[4]->focusNode()->accessibleDescription();
        QVERIFY(!hint.isEmpty());
        widgets[4]->setDefectiveMessageText(invalid);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(widgets[4]->focusNode())->text(QAccessible::Description),
            invalid + u' ' + hint);
        widgets[4]->setDefectiveMessageText(QString());
        QCOMPARE(widgets[4]->focusNode()->accessibleDescription(), hint);

        // Correcting a field and clearing its message leaves the other's mark.
        typeInto(qobject_cast<TextFamilyWidget *>(widgets[2]), u"Ada"_s);
        QVERIFY(widgets[2]->isConfirmable());
        widgets[2]->setDefectiveMessageText(QString());
        QVERIFY(!widgets[2]->findChild<QLabel *>(u"defectiveMessage"_s)->isVisible());
        QCOMPARE(widgets[2]->focusNode()->accessibleDescription(), QString());
        QVERIFY(widgets[5]->findChild<QLabel *>(u"defectiveMessage"_s)->isVisible());
        QVERIFY(!widgets[0]->requestFocus());
    }

    void infoIconOpensTheTooltip()
    {
        InputFieldHost host;
        auto *widget = qobject_cast<TextWidget *>(host.add(
            fieldFrom(R"({"type": "_text_", "readOnly": false, "tooltip": "The number on your card"})")));
        auto *plain =
            qobject_cast<TextWidget *>(host.add(fieldFrom(R"({"type": "_text_", "readOnly": false})")));
        QVERIFY(host.show());
        QVERIFY(!plain->tooltipIcon());
        QCOMPARE(plain->entryFrame()->contentPadding().right(), 15);
        QCOMPARE(widget->entryFrame()->contentPadding().right(), 48);
        KyvIconButton *icon = widget->tooltipIcon();
        QCOMPARE(icon->iconAsset(), u"assets/icons/info.svg"_s);
        QCOMPARE(icon->color(), QColor::fromRgba(KyvColors::panelGrey));
        QTest::mouseClick(icon, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<TooltipWidget *>(host.navigator()->topRoute()));
        auto *tooltip = qobject_cast<TooltipWidget *>(host.navigator()->topRoute());
        QCOMPARE(tooltip->textLabel()->text(), u"The number on your card"_s);
        QVERIFY(tooltip->dialogOptions().barrierDismissible);
        QTest::mouseClick(tooltip->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!host.navigator()->topRoute());
        // Typing goes on in the field, not on the icon.
        QTRY_COMPARE(QApplication::focusWidget(), widget->entry());

        // With the keyboard: Tab from the entry to the icon, Enter or Space opens the tooltip, and once
        // it is closed (Escape, or Enter on its button) the focus is back in the entry.
        for (const Qt::Key open : {Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(widget->entry(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), icon);
            QTest::keyClick(icon, open);
            QTRY_VERIFY(qobject_cast<TooltipWidget *>(host.navigator()->topRoute()));
            QTest::keyClick(QApplication::focusWidget(),
                            open == Qt::Key_Return ? Qt::Key_Escape : Qt::Key_Return);
            QTRY_VERIFY(!host.navigator()->topRoute());
            QTRY_COMPARE(QApplication::focusWidget(), widget->entry());
        }
    }

    void editableDecorationFollowsTheCustomization_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void editableDecorationFollowsTheCustomization()
    {
        QFETCH(bool, dark);
        setDarkModeOn(dark);
        InputFieldHost host;
        // The light and dark base colours differ, so taking the wrong one shows up in the
        // comparison below. The dark values are set only in the dark row.
        ClientCustomization::Fields fields;
        fields.baseColor = QColor(0x12, 0x34, 0x56);
        if (dark) {
            fields.baseColorDark = QColor(0xAB, 0xCD, 0xEF);
            fields.verticalBackgroundDark = QByteArray("x");
            fields.horizontalBackgroundDark = QByteArray("x");
        }
        // Has to happen before add(), which passes the customization on to the new widget.
        host.customization = ClientCustomization(fields);
        auto *widget = qobject_cast<TextWidget *>(
            host.add(fieldFrom(R"({"type": "_text_", "label": "Name", "readOnly": false})")));
        host.add(fieldFrom(R"({"type": "_text_", "readOnly": false})"));
        QVERIFY(host.show());
        QCOMPARE(widget->darkModeOn(), dark);
        const QColor base = dark ? QColor(0xAB, 0xCD, 0xEF) : QColor(0x12, 0x34, 0x56);
        QCOMPARE(widget->baseColor(), base);
        InputEntryFrame *frame = widget->entryFrame();
        // Without focus the border is neutral and the empty entry's label rests inside it. The
        // click must change both: the border takes the base colour and the label floats.
        const QColor unfocused = QColor::fromRgba(dark ? KyvColors::white : KyvColors::panelGrey);
        QCOMPARE(frame->currentBorderColor(), unfocused);
        QVERIFY(!frame->isLabelFloating());
        QTest::mouseClick(widget->entry(), Qt::LeftButton);
        QCOMPARE(frame->currentBorderColor(), base);
        QVERIFY(frame->isLabelFloating());
        QCOMPARE(widget->lineEdit()->palette().color(QPalette::Text),
                 QColor::fromRgba(dark ? KyvColors::white : KyvColors::darkBlueGrey));
    }

    void baseColorFallsBackToTheDefaultBlue()
    {
        InputFieldHost host;
        // Empty fields mean that no colour was configured at all, so the built-in blue has to step
        // in.
        host.customization = ClientCustomization(ClientCustomization::Fields{});
        InputFieldWidget *widget = host.add(fieldFrom(R"({"type": "_text_"})"));
        QCOMPARE(widget->baseColor(), QColor::fromRgba(0xFF0277A6));
    }

    void headerIsAnnouncedAsHeading()
    {
        InputFieldHost host;
        auto *widget =
            qobject_cast<HeaderWidget *>(host.add(fieldFrom(R"({"type": "_header_", "label": "Login"})")));
        QVERIFY(host.show());
        // Asks the label itself, as assistive technology would, because its heading role cannot be
        // seen on screen.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget->textLabel());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Heading);
        QCOMPARE(accessible->text(QAccessible::Name), u"Login"_s);
        QCOMPARE(widget->textLabel()->font().pixelSize(), 20);
    }

    void linkOpensItsValue()
    {
        LinkCatcher catcher;
        InputFieldHost host;
        auto *widget = qobject_cast<LinkWidget *>(host.add(fieldFrom(
            R"({"type": "_link_", "label": "Terms of use", "value": "https:\/\/bank.example/terms", "tooltip": "t"})")));
        QVERIFY(host.show());
        LinkParagraph *link = widget->link();
        QCOMPARE(link->linkText(), u"Terms of use"_s);
        QCOMPARE(link->linkColor(), QColor::fromRgba(0xFF0277A6));
        QVERIFY(!widget->findChild<KyvIconButton *>());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->linkRects().first().center().toPoint());
        const QUrl terms(u"https://bank.example/terms"_s);
        QTRY_COMPARE(catcher.opened, QList<QUrl>{terms});

        // A control like any other: Tab reaches it, Enter and Space open it; screen readers hear a link.
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Return);
        QTest::keyClick(link, Qt::Key_Space);
        QTRY_COMPARE(catcher.opened, (QList<QUrl>{terms, terms, terms}));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), u"Terms of use"_s);
    }

    // A service's link opens only as a web address; any other scheme is refused, and the log never
    // holds the address itself.
    void linkOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://bank.example/terms?id=secret-path"_s << true;
        QTest::newRow("http") << u"HTTP://bank.example/secret-path"_s << true;
        QTest::newRow("file") << u"file:///etc/secret-path"_s << false;
        QTest::newRow("smb") << u"smb://share.example/secret-path"_s << false;
        QTest::newRow("custom handler") << u"tarvossa-helper:secret-path"_s << false;
        QTest::newRow("no scheme") << u"bank.example/secret-path"_s << false;
    }

    void linkOpensWebAddressesOnly()
    {
        QFETCH(QString, value);
        QFETCH(bool, opened);
        QList<std::shared_ptr<LinkCatcher>> catchers;
        for (const QString &scheme : {u"https"_s, u"http"_s, u"file"_s, u"smb"_s, u"tarvossa-helper"_s})
            catchers << std::make_shared<LinkCatcher>(scheme);
        const LogCapture log;
        InputFieldHost host;
        auto field = fieldFrom<LinkInputField>(R"({"type": "_link_", "label": "Terms"})");
        field->value = value;
        auto *widget = qobject_cast<LinkWidget *>(host.add(field));
        QVERIFY(host.show());
        widget->open();
        int caught = 0;
        const auto count = [&] {
            caught = 0;
            for (const auto &catcher : catchers)
                caught += int(catcher->opened.size());
            return caught;
        };
        if (opened)
            QTRY_COMPARE(count(), 1);
        else
            QTRY_VERIFY(log.text().contains(u"Not opening a service's link that is no web address"_s));
        QCOMPARE(count(), opened ? 1 : 0);
        QVERIFY2(!log.text().contains(u"secret-path"_s), qPrintable(log.text()));
    }

    // On a dark page the link blue (2.4:1) is lightened until it reads.
    void linkReadsOnDarkPages()
    {
        setDarkModeOn(true);
        InputFieldHost host;
        ClientCustomization::Fields fields;
        fields.baseColor = QColor(0x12, 0x34, 0x56);
        fields.baseColorDark = QColor(0xAB, 0xCD, 0xEF);
        fields.verticalBackgroundDark = QByteArray("x");
        fields.horizontalBackgroundDark = QByteArray("x");
        host.customization = ClientCustomization(fields);
        auto *widget =
            qobject_cast<LinkWidget *>(host.add(fieldFrom(R"({"type": "_link_", "label": "Terms"})")));
        const QColor color = widget->link()->linkColor();
        QVERIFY(color != QColor::fromRgba(0xFF0277A6));
        QVERIFY(KyvColors::contrastRatio(color, KyvColors::pageBackground(true)) >= 4.5);
    }

    void imageTakesHalfTheWindowWidth()
    {
        InputFieldHost host;
        auto field = fieldFrom<ImageInputField>(R"({"type": "_image_", "label": "Your card"})");
        field->value = pngBase64({40, 20});
        // Assigning `value` leaves the bytes decoded during parsing as they were, so they are
        // renewed by hand; the widget draws from these bytes.
        field->imageBytes = ImageInputField::decodeBase64(*field->value);
        auto *widget = qobject_cast<ImageWidget *>(host.add(field));
        QVERIFY(host.show());
        QVERIFY(widget->hasPicture());
        QCOMPARE(widget->textLabel()->text(), u"Your card"_s);
        // 275 is half of a window 550 pixels wide. The picture is twice as wide as high, so its
        // height is 137.5, rounded up to 138.
        QCOMPARE(widget->pictureLabel()->size(), QSize(275, 138));
        host.window().resize(400, 700);
        // The new width arrives through layout events after resize(), so the check waits for half
        // of 400.
        QTRY_COMPARE(widget->pictureLabel()->width(), 200);
    }

    void imageWithoutPictureShowsNothing()
    {
        LogCapture log;
        InputFieldHost host;
        // "%%%" holds no Base64 characters and yields no picture. The whole widget then
        // disappears, its label "L" included, and a warning is logged.
        InputFieldWidget *widget =
            host.add(fieldFrom(R"({"type": "_image_", "label": "L", "value": "%%%"})"));
        QVERIFY(host.show());
        QVERIFY(!widget->isVisible());
        QVERIFY(log.records(u"WARNING"_s)
                    .contains(u"[ImageWidget] Unable to build ImageWidget: no decoded image."_s));
    }

    void displayOnlyKinds()
    {
        InputFieldHost host;
        // Hidden and meta items still get a widget, so each field has one, but it stays invisible
        // even when the window is shown.
        InputFieldWidget *hidden = host.add(fieldFrom(R"({"type": "_hidden_", "value": "v"})"));
        InputFieldWidget *meta =
            host.add(fieldFrom(R"({"type": "_meta_", "name": "n", "value": "v", "readOnly": true})"));
        InputFieldWidget *spacing = host.add(fieldFrom(R"({"type": "_spacing_"})"));
        auto *fixed = qobject_cast<FixedtextWidget *>(
            host.add(fieldFrom(R"({"type": "_fixedtext_", "label": "Hello"})")));
        auto *invalid =
            qobject_cast<InvalidInputFieldWidget *>(host.add(fieldFrom(R"({"type": "_image2_"})")));
        QVERIFY(host.show());
        QVERIFY(!hidden->isVisible());
        QVERIFY(!meta->isVisible());
        QCOMPARE(spacing->height(), 15);
        QCOMPARE(fixed->textLabel()->text(), u"Hello"_s);
        QCOMPARE(invalid->textLabel()->text(), u"Error - Invalid data field!"_s);
        // The casts give all five entries the same pointer type, which a braced list in a
        // range-based for needs.
        for (InputFieldWidget *widget : {hidden, meta, spacing, static_cast<InputFieldWidget *>(fixed),
                                         static_cast<InputFieldWidget *>(invalid)}) {
            // None of these kinds may block confirming or become a stop for the focus, not even
            // the one that reports an invalid item.
            QVERIFY(widget->isConfirmable());
            QVERIFY(!widget->isFocusable());
            QVERIFY(!widget->focusNode());
        }
    }
};

KYV_TEST_MAIN(TestInputFieldWidgets)
#include "test_input_field_widgets.moc"
