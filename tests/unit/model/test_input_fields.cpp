#include "model/exceptions/kyv_application_exception.h"
#include "model/sdk/inputfields/date_input_field.h"
#include "model/sdk/inputfields/image_input_field.h"
#include "model/sdk/inputfields/invalid_input_field.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "model/sdk/inputfields/validation_pattern_matcher.h"
#include "model/sdk/json_reader.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The result is an ordered JSON value, which keeps the keys in the order of the text; comparing
// dumps therefore also checks key order.
Json parse(const QString &text)
{
    return JsonReader::decode(text);
}

// fromMaps takes only lists, so the item is wrapped in brackets. A null result means that the list
// did not give exactly one field, which the callers catch before using it.
std::shared_ptr<InputField> readOne(const QString &item)
{
    const InputFieldList fields = InputField::fromMaps(parse(u"["_s + item + u"]"_s));
    return fields.size() == 1 ? fields.first() : nullptr;
}

// Decoding and dumping again removes the spaces and line breaks of the expected text, so rows may
// be laid out freely while their key order still counts.
QString compact(const QString &json)
{
    return JsonReader::dump(parse(json));
}

} // namespace

class TestInputFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    // Reading an item and writing it back: the kind chosen, the keys written and their order, the log lines.
    void readAndWrite_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("written"); // empty: the item unchanged
        QTest::addColumn<QStringList>("errorLines");

        // Kinds travel through the table as integers; the test casts field->kind() in the same way
        // before comparing.
        const auto k = [](InputFieldKind kind) {
            return int(kind);
        };
        QTest::newRow("upload with label")
            << uR"({"type": "upload", "label": "Passport", "name": "doc"})"_s << k(InputFieldKind::Upload)
            << uR"({"type": "upload", "name": "doc", "label": "Passport"})"_s << QStringList{};
        // Both members are missing from the written form. The optional flag is still read, though:
        // the upload rows of confirmability_data() depend on it.
        QTest::newRow("upload ignores value and optional")
            << uR"({"type": "upload", "label": "L", "optional": false, "value": "x"})"_s
            << k(InputFieldKind::Upload) << uR"({"type": "upload", "label": "L"})"_s << QStringList{};
        // The upload type is the one written without underscores, so this near miss is unknown. An
        // invalid item gives two lines, first the reason and then its type and name. The value
        // "secret" is there for the last check of the test, which searches the log for it.
        QTest::newRow("upload in underscores is unknown")
            << uR"({"type": "_upload_", "label": "L", "value": "secret"})"_s << k(InputFieldKind::Invalid)
            << QString()
            << QStringList{u"[InputField] Unknown data field type: _upload_"_s,
                           u"[InputField] Invalid data field: type _upload_, name null"_s};
        QTest::newRow("text with only a name") << uR"({"type": "_text_", "name": "user"})"_s
                                               << k(InputFieldKind::Text) << QString() << QStringList{};
        // The keys arrive in reverse and with one extra. They leave in the fixed order from type
        // to validationPattern, and the unknown "extra" is dropped.
        QTest::newRow("text in fixed key order")
            << uR"({"validationPattern": "\\d", "maxLength": 8, "optional": false, "tooltip": "t",
                   "readOnly": false, "value": "v", "label": "L", "name": "n", "type": "_text_", "extra": 1})"_s
            << k(InputFieldKind::Text)
            << uR"({"type": "_text_", "name": "n", "label": "L", "value": "v", "readOnly": false, "tooltip": "t",
                   "optional": false, "maxLength": 8, "validationPattern": "\\d"})"_s
            << QStringList{};
        // Zero is a value of its own and must not be taken for an absent maximum length.
        QTest::newRow("max length 0 written back")
            << uR"({"type": "_numeric_", "maxLength": 0})"_s << k(InputFieldKind::Numeric) << QString()
            << QStringList{};
        // A null member of a valid field is read as absent and so is not written back. An invalid
        // item, by contrast, keeps its nulls, as the header row below shows.
        QTest::newRow("null members are absent")
            << uR"({"type": "_textarea_", "label": null, "optional": null})"_s << k(InputFieldKind::TextArea)
            << uR"({"type": "_textarea_"})"_s << QStringList{};
        QTest::newRow("password") << uR"({"type": "_password_", "name": "pin", "readOnly": false})"_s
                                  << k(InputFieldKind::Password) << QString() << QStringList{};
        // A date field carries the pattern and the optional flag, but no maximum length, so
        // maxLength is lost on writing. The value stays text, even though it looks like a number.
        QTest::newRow("date")
            << uR"({"type": "_date_", "optional": true, "value": "1700000000", "validationPattern": "x",
                   "tooltip": "when", "readOnly": false, "label": "Date", "name": "d", "maxLength": 3})"_s
            << k(InputFieldKind::Date)
            << uR"({"type": "_date_", "name": "d", "label": "Date", "value": "1700000000", "readOnly": false,
                   "tooltip": "when", "optional": true, "validationPattern": "x"})"_s
            << QStringList{};
        // An image field writes only type, label, value and tooltip, in that order; the optional
        // flag is dropped.
        QTest::newRow("image")
            << uR"({"type": "_image_", "tooltip": "t", "value": "AA==", "label": "Logo",
                                     "optional": false})"_s
            << k(InputFieldKind::Image)
            << uR"({"type": "_image_", "label": "Logo", "value": "AA==", "tooltip": "t"})"_s << QStringList{};
        QTest::newRow("link")
            << uR"({"type": "_link_", "readOnly": true, "value": "https://x", "label": "Terms"})"_s
            << k(InputFieldKind::Link) << uR"({"type": "_link_", "label": "Terms",
                                                                 "value": "https://x"})"_s
            << QStringList{};
        QTest::newRow("spacing") << uR"({"type": "_spacing_", "label": "ignored"})"_s
                                 << k(InputFieldKind::Spacing) << uR"({"type": "_spacing_"})"_s
                                 << QStringList{};
        // For a hidden field only the value is mandatory; a missing name does not make it invalid,
        // as the next row does with a missing value.
        QTest::newRow("hidden with only a value") << uR"({"type": "_hidden_", "value": "v"})"_s
                                                  << k(InputFieldKind::Hidden) << QString() << QStringList{};
        QTest::newRow("hidden without value")
            << uR"({"type": "_hidden_", "name": "h"})"_s << k(InputFieldKind::Invalid) << QString()
            << QStringList{u"[InputField] Field 'value' not set but mandatory for "
                           "data fields of type _hidden_."_s,
                           u"[InputField] Invalid data field: type _hidden_, name h"_s};
        QTest::newRow("meta complete")
            << uR"({"readOnly": true, "value": "v", "name": "accountId", "type": "_meta_"})"_s
            << k(InputFieldKind::Meta)
            << uR"({"type": "_meta_", "name": "accountId", "value": "v", "readOnly": true})"_s
            << QStringList{};
        // Name, value and readOnly are all mandatory for this type. One line names all three,
        // whichever is missing, so the log does not tell which one it was.
        QTest::newRow("meta without readOnly")
            << uR"({"type": "_meta_", "name": "accountId", "value": "v"})"_s << k(InputFieldKind::Invalid)
            << QString()
            << QStringList{
                   u"[InputField] Fields 'name', 'value' and/or 'readOnly' not set but mandatory for data "
                   "fields of type _meta_."_s,
                   u"[InputField] Invalid data field: type _meta_, name accountId"_s};
        // The missing label makes the item invalid, and the number in name does not raise a type
        // error. The log shows "(number)" in place of the name, while the written form still holds
        // the original 5.
        QTest::newRow("fixed text without label")
            << uR"({"type": "_fixedtext_", "name": 5})"_s << k(InputFieldKind::Invalid) << QString()
            << QStringList{
                   u"[InputField] Field 'label' not set but mandatory for data fields of type _fixedtext_."_s,
                   u"[InputField] Invalid data field: type _fixedtext_, name (number)"_s};
        QTest::newRow("fixed text") << uR"({"label": "Hello", "type": "_fixedtext_"})"_s
                                    << k(InputFieldKind::FixedText)
                                    << uR"({"type": "_fixedtext_", "label": "Hello"})"_s << QStringList{};
        // A null label counts as missing. The expected text is the item itself, so the null must
        // survive the writing.
        QTest::newRow("header with null label")
            << uR"({"type": "_header_", "label": null})"_s << k(InputFieldKind::Invalid) << QString()
            << QStringList{
                   u"[InputField] Field 'label' not set but mandatory for data fields of type _header_."_s,
                   u"[InputField] Invalid data field: type _header_, name null"_s};
        QTest::newRow("upload without label")
            << uR"({"type": "upload"})"_s << k(InputFieldKind::Invalid) << QString()
            << QStringList{
                   u"[InputField] Field 'label' not set but mandatory for data fields of type upload."_s,
                   u"[InputField] Invalid data field: type upload, name null"_s};
    }

    void readAndWrite()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        QFETCH(QString, written);
        QFETCH(QStringList, errorLines);

        // Created before the item is read, because the error lines are written during reading.
        const LogCapture log;
        const std::shared_ptr<InputField> field = readOne(item);
        QVERIFY(field);
        QCOMPARE(int(field->kind()), kind);
        // An empty expectation stands for the item itself. This is also how the invalid rows state
        // that such an item is written back unchanged.
        QCOMPARE(JsonReader::dump(field->toMap()), compact(written.isEmpty() ? item : written));
        QCOMPARE(log.records(u"ERROR"_s), errorLines);
        QVERIFY(!log.text().contains(u"secret"_s));
    }

    // A defective element fails the whole list with a type error, never as a client failure.
    void typeErrors_data()
    {
        QTest::addColumn<QString>("items");
        QTest::newRow("not a list") << uR"({"type": "_text_"})"_s;
        // The first element is fine, which shows that one defective element is enough to lose the
        // list and that no partial result is returned.
        QTest::newRow("element not an object") << uR"([{"type": "_spacing_"}, "x"])"_s;
        QTest::newRow("type missing") << uR"([{"type": "_spacing_"}, {"name": "x"}])"_s;
        QTest::newRow("type null") << uR"([{"type": null}])"_s;
        QTest::newRow("type a number") << uR"([{"type": 3}])"_s;
        // Text is not converted to a boolean, even when it spells one.
        QTest::newRow("readOnly as text") << uR"([{"type": "_text_", "readOnly": "true"}])"_s;
        QTest::newRow("maxLength fractional") << uR"([{"type": "_text_", "maxLength": 4.5}])"_s;
        // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit number. It is a whole
        // number, unlike the 4.5 above, and must fail for its size instead of being cut down to a
        // smaller length.
        QTest::newRow("maxLength too large")
            << uR"([{"type": "_text_", "maxLength": 18446744073709551615}])"_s;
        // A label of the wrong type fails the list, while a missing or null label only makes its
        // own item invalid.
        QTest::newRow("label a number") << uR"([{"type": "_header_", "label": 1}])"_s;
        QTest::newRow("meta readOnly as text")
            << uR"([{"type": "_meta_", "name": "n", "value": "v", "readOnly": "no"}])"_s;
        QTest::newRow("date value a number") << uR"([{"type": "_date_", "value": 1700000000}])"_s;
    }

    void typeErrors()
    {
        QFETCH(QString, items);
        // Parsed outside the try block, so that a mistake in the row's JSON text cannot pass for
        // the expected type error.
        const Json list = parse(items);
        // Three outcomes are told apart: reading succeeds, which fails the test; an application
        // exception, which fails it too; and a JSON exception, whose empty handler is the way to
        // pass.
        try {
            InputField::fromMaps(list);
            QFAIL("the list was read");
        } catch (const KyvApplicationException &) {
            QFAIL("a client failure instead of a type error");
        } catch (const nlohmann::json::exception &) {
        }
    }

    void namesAndValues()
    {
        // The replacement gives the last item the type "upload", without which reading the list
        // would end in a type error. It changes only that item: the header also ends in a label
        // "L", but its object does not begin with it.
        const InputFieldList fields = InputField::fromMaps(parse(uR"([
            {"type": "_spacing_", "name": "s"},
            {"type": "_header_", "name": "h", "label": "L"},
            {"type": "_meta_", "name": "accountId", "value": "acc-1", "readOnly": true},
            {"type": "_unknown_", "name": "n", "value": "v"},
            {"type": "_unknown_", "name": 1, "value": false},
            {"label": "L"}
        ])"_s.replace(u"{\"label\": \"L\"}"_s, u"{\"type\": \"upload\", \"label\": \"L\"}"_s)));
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields[0]->getName(), u"s"_s);
        QCOMPARE(fields[0]->getValue(), std::nullopt);
        // The header's label is not its value, so a header has a name but no value to give.
        QCOMPARE(fields[1]->getValue(), std::nullopt);
        QCOMPARE(fields[2]->getName(), u"accountId"_s);
        QCOMPARE(fields[2]->getValue(), u"acc-1"_s);
        QCOMPARE(fields[3]->type, u"_unknown_"_s);
        QCOMPARE(fields[3]->getName(), u"n"_s);
        QCOMPARE(fields[3]->getValue(), u"v"_s);
        // A name or value that is not text is reported as absent, not converted to "1" or "false".
        // The item itself keeps both, as the written list shows below.
        QCOMPARE(fields[4]->getName(), std::nullopt);
        QCOMPARE(fields[4]->getValue(), std::nullopt);
        QCOMPARE(fields[5]->getValue(), std::nullopt);

        // The list is written back in order; the invalid items unchanged.
        const Json written = InputField::toMapList(fields);
        QCOMPARE(written.size(), 6u);
        QVERIFY(written[4] == parse(uR"({"type": "_unknown_", "name": 1, "value": false})"_s));
        // Without a type the class name takes its place. The field is constructed directly here
        // because fromMaps refuses an item that has no type.
        QCOMPARE(InvalidInputField(parse(u"{}"_s)).type, u"InvalidInputField"_s);
    }

    // The text form never carries a value: a field's value is masked, an invalid item shows type and name
    // only.
    void textFormHidesValues()
    {
        // The last item has the same digits in its label and its value, so a leak through either
        // of them would show in the text.
        const InputFieldList fields = InputField::fromMaps(parse(uR"([
            {"type": "_password_", "name": "pin", "value": "4711"},
            {"type": "_header_", "label": "Welcome"},
            {"type": "_odd_", "name": "x", "label": "4711", "value": "4711"}
        ])"_s));
        // The mask has three characters although the value has four, so the length of the value
        // does not show either.
        QCOMPARE(fields[0]->toString(), uR"({"type":"_password_","name":"pin","value":"***"})"_s);
        QCOMPARE(fields[1]->toString(), uR"({"type":"_header_","label":"Welcome"})"_s);
        QCOMPARE(fields[2]->toString(), uR"({"type":"_odd_","name":"x"})"_s);
    }

    // Fields are handled through shared pointers, so a clone that shared its state would let a
    // change to the copy reach the original. The casts also check that the copy keeps its concrete
    // type and not just the base class.
    void cloneIsIndependent()
    {
        const auto original =
            std::dynamic_pointer_cast<TextInputField>(readOne(uR"({"type": "_text_", "value": "a"})"_s));
        const auto copy = std::dynamic_pointer_cast<TextInputField>(original->clone());
        QVERIFY(copy);
        copy->value = u"b"_s;
        QCOMPARE(original->value, u"a"_s);
        QCOMPARE(copy->kind(), InputFieldKind::Text);
    }

    void confirmability_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("value"); // null: leave as read
        QTest::addColumn<int>("minLength"); // password only; -1 none
        QTest::addColumn<bool>("confirmable");
        QTest::addColumn<bool>("asNewPassword"); // checked for password fields

        // Spliced into the items below. With optional set to false, an empty value or one that
        // does not match the pattern stops the confirmation.
        const QString required = uR"("readOnly": false, "optional": false)"_s;
        const QString oneDigit =
            u"{\"type\": \"_text_\", "_s + required + uR"(, "validationPattern": "\\d"})"_s;
        const QString digitsOnly =
            u"{\"type\": \"_text_\", "_s + required + uR"(, "validationPattern": "^\\d+$"})"_s;
        QTest::newRow("text read-only without value")
            << uR"({"type": "_text_", "name": "n"})"_s << QString() << -1 << true << false;
        QTest::newRow("required, no match") << oneDigit << u"abc"_s << -1 << false << false;
        // A pattern is searched for within the value, not compared with the whole of it: one digit
        // in "abc1" satisfies \d. The next row needs ^ and $ to refuse the same value.
        QTest::newRow("required, match anywhere") << oneDigit << u"abc1"_s << -1 << true << false;
        QTest::newRow("required, anchored") << digitsOnly << u"abc1"_s << -1 << false << false;
        QTest::newRow("required, anchored match") << digitsOnly << u"42"_s << -1 << true << false;
        // An empty but non-null string, so the test does assign it to the field; a null QString
        // would leave the field as it was read.
        QTest::newRow("required, empty")
            << u"{\"type\": \"_numeric_\", "_s + required + u"}"_s << u""_s << -1 << false << false;
        QTest::newRow("required, no pattern")
            << u"{\"type\": \"_textarea_\", "_s + required + u"}"_s << u"x"_s << -1 << true << false;
        // The parenthesis is never closed. A pattern that cannot be compiled counts as not
        // matching, so a mandatory field with such a pattern cannot be confirmed.
        QTest::newRow("required, invalid pattern")
            << u"{\"type\": \"_text_\", "_s + required + u", \"validationPattern\": \"(a\"}"_s << u"a"_s << -1
            << false << false;
        // Five characters against a minimum of six. The minimum matters only when a new password
        // is set, so the same value is still accepted as an existing one.
        QTest::newRow("new password too short")
            << u"{\"type\": \"_password_\", "_s + required + u"}"_s << u"12345"_s << 6 << true << false;
        QTest::newRow("new password long enough")
            << u"{\"type\": \"_password_\", "_s + required + u"}"_s << u"123456"_s << 6 << true << true;
        // The value has the required six characters, but no capital letter. The pattern is applied
        // in both checks, so neither accepts it.
        QTest::newRow("new password, pattern applies")
            << u"{\"type\": \"_password_\", "_s + required + uR"(, "validationPattern": "[A-Z]"})"_s
            << u"123456"_s << 6 << false << false;
        // An optional password may stay empty even as a new one; the minimum length does not make
        // it mandatory.
        QTest::newRow("optional password") << uR"({"type": "_password_"})"_s << u""_s << 6 << true << true;
        QTest::newRow("upload required, nothing attached")
            << uR"({"type": "upload", "label": "L", "optional": false})"_s << QString() << -1 << false
            << false;
        // The value of an upload field is itself JSON text holding the content type and the
        // encoded data.
        QTest::newRow("upload required, attached")
            << uR"({"type": "upload", "label": "L", "optional": false})"_s
            << uR"({"contentType":"pdf","value":"AA=="})"_s << -1 << true << false;
        QTest::newRow("upload optional")
            << uR"({"type": "upload", "label": "L"})"_s << QString() << -1 << true << false;
        // A date field does not hold up the confirmation, even when it is mandatory and has no
        // value.
        QTest::newRow("date always") << uR"({"type": "_date_", "optional": false, "readOnly": false})"_s
                                     << QString() << -1 << true << false;
        // The item lacks value and readOnly and so becomes an invalid field. Such a field cannot
        // be filled in, and refusing it would block the whole form.
        QTest::newRow("invalid always")
            << uR"({"type": "_meta_", "name": "x"})"_s << QString() << -1 << true << false;
    }

    void confirmability()
    {
        QFETCH(QString, item);
        QFETCH(QString, value);
        QFETCH(int, minLength);
        QFETCH(bool, confirmable);
        QFETCH(bool, asNewPassword);

        const std::shared_ptr<InputField> field = readOne(item);
        if (!value.isNull()) {
            // Password, number and multi-line fields are reached through TextInputField as well. A
            // field that is neither text nor upload keeps the value it was read with.
            if (auto text = std::dynamic_pointer_cast<TextInputField>(field))
                text->value = value;
            else if (auto upload = std::dynamic_pointer_cast<UploadInputField>(field))
                upload->value = value;
        }
        auto password = std::dynamic_pointer_cast<PasswordInputField>(field);
        if (password && minLength >= 0)
            password->minLength = minLength;
        QCOMPARE(field->isConfirmable(), confirmable);
        if (password) {
            QCOMPARE(password->isConfirmableAsNewPassword(), asNewPassword);
            // The minimum length is set by the client and is not part of the engine's item, so it
            // must not appear in what is written back.
            QVERIFY(!password->toMap().contains("minLength"));
        }
    }

    // The first rows fix the pattern language, which follows JavaScript where Perl-style engines
    // differ by default. The later ones check that patterns which are broken, too large or too
    // costly end in an outcome of their own instead of a crash or an endless search.
    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("outcome");

        const int match = int(ValidationPatternMatcher::Outcome::Match);
        const int noMatch = int(ValidationPatternMatcher::Outcome::NoMatch);
        const int invalid = int(ValidationPatternMatcher::Outcome::InvalidPattern);
        const int limit = int(ValidationPatternMatcher::Outcome::LimitReached);
        QTest::newRow("case-sensitive") << u"a"_s << u"A"_s << noMatch;
        QTest::newRow("dot excludes line ends") << u"^a.b$"_s << u"a\nb"_s << noMatch;
        QTest::newRow("dot is one character") << u"^.$"_s << u"ä"_s << match;
        // Many engines let $ match before a final line break as well; here a trailing "\n" is
        // enough to prevent the match.
        QTest::newRow("dollar only at the very end") << u"a$"_s << u"a\n"_s << noMatch;
        QTest::newRow("caret only at the start") << u"^b"_s << u"a\nb"_s << noMatch;
        // An empty class contains no character and so cannot match. In a Perl-style reading the
        // bracket would be a member of a class that is still open. The next row is the
        // counterpart: [^] excludes nothing and takes even a line break.
        QTest::newRow("empty class never matches") << u"a[]"_s << u"a]"_s << noMatch;
        QTest::newRow("negated empty class matches anything") << u"^a[^]b$"_s << u"a\nb"_s << match;
        QTest::newRow("\\u escape") << u"^\\u00e4\\u0041$"_s << u"äA"_s << match;
        QTest::newRow("\\x escape") << u"^\\x41$"_s << u"A"_s << match;
        // The group takes no part in matching "b", and a reference to it then stands for empty
        // text instead of making the match fail.
        QTest::newRow("unset back reference is empty") << u"^(a)?\\1b$"_s << u"b"_s << match;
        QTest::newRow("named group") << u"^(?<y>\\d{4})-\\k<y>$"_s << u"2024-2024"_s << match;
        QTest::newRow("unbalanced") << u"(a"_s << u"a"_s << invalid;
        QTest::newRow("variable lookbehind") << u"(?<=a+)b"_s << u"aab"_s << invalid;
        QTest::newRow("backslash C refused") << u"\\C"_s << u"a"_s << invalid;
        QTest::newRow("nested too deep")
            << QString(5000, u'(') + u"a"_s + QString(5000, u')') << u"a"_s << invalid;
        // The value equals the pattern, so it would match; it is the length of the pattern alone
        // that makes it invalid.
        QTest::newRow("pattern too long") << QString(20000, u'a') << QString(20000, u'a') << invalid;
        // A run of 40 letters can be divided among the repetitions in 2^39 ways, and the final "!"
        // makes each of them fail. The search has to be stopped by a limit.
        QTest::newRow("catastrophic backtracking") << u"^(a+)+$"_s << QString(40, u'a') + u"!"_s << limit;
        QTest::newRow("alternation backtracking") << u"^(a|aa)*$"_s << QString(5000, u'a') + u"!"_s << limit;
        // The group is repeated once for each of the 30,000 letters before the "c" ends the match,
        // so the row tests depth and not the number of alternatives.
        QTest::newRow("deep recursion") << u"^(?:(a)|b)*$"_s << QString(30000, u'a') + u"c"_s << limit;
        // A value of 30,001 characters is no problem by itself; the limit is about the work that a
        // pattern causes.
        QTest::newRow("long value, simple pattern") << u"x$"_s << QString(30000, u'a') + u"x"_s << match;
        // The final "b" occurs only once, so the value cannot be two equal halves. Many lengths of
        // the group must be tried to find this out, and the search must still reach a definite
        // answer.
        QTest::newRow("back reference, long value")
            << u"^(.*)\\1$"_s << QString(30000, u'a') + u"b"_s << noMatch;
        // One character more than the maximum. The pattern would match the last character, but a
        // value of this length is not decided at all.
        QTest::newRow("value too long")
            << u"x"_s << QString(ValidationPatternMatcher::maxValueLength, u'a') + u"x"_s << limit;
    }

    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, value);
        QFETCH(int, outcome);

        const LogCapture log;
        QCOMPARE(int(ValidationPatternMatcher::match(value, pattern)), outcome);
        const QStringList warnings = log.records(u"WARNING"_s);
        if (outcome == int(ValidationPatternMatcher::Outcome::InvalidPattern) ||
            outcome == int(ValidationPatternMatcher::Outcome::LimitReached)) {
            // Exactly one warning for an undecided check, and none in the other branch, where a
            // plain match or mismatch is an ordinary result.
            QCOMPARE(warnings.size(), 1);
            QVERIFY(warnings.first().startsWith(u"[ValidationPatternMatcher] "_s));
            QVERIFY(warnings.first().contains(u"counted as not matching"_s));
            // The pattern may be 20,000 characters long, as one row has it, so the warning must
            // not repeat it in full.
            QVERIFY(warnings.first().size() < 400);
        } else {
            QVERIFY(warnings.isEmpty());
        }
    }

    // A widget asks its field at every keystroke: a pattern that cannot decide is logged once per field,
    // not once per check.
    void inconclusivePatternLoggedOncePerField_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("text, limit reached") << u"_text_"_s << u"^(a+)+$"_s;
        QTest::newRow("password, invalid pattern") << u"_password_"_s << u"(a"_s;
    }

    void inconclusivePatternLoggedOncePerField()
    {
        QFETCH(QString, type);
        QFETCH(QString, pattern);
        const Json item = {{"type", type.toStdString()},
                           {"name", "f"},
                           {"label", "Field"},
                           {"optional", false},
                           {"validationPattern", pattern.toStdString()}};
        const LogCapture log;
        // The same item twice gives two separate fields with equal patterns, which tells a record
        // kept per field from one kept per pattern.
        const InputFieldList fields = InputField::fromMaps(Json::array({item, item}));
        QCOMPARE(fields.size(), 2);
        for (const std::shared_ptr<InputField> &field : fields) {
            auto *text = dynamic_cast<TextInputField *>(field.get());
            QVERIFY(text);
            for (int typed = 1; typed <= 5; ++typed) {
                // The value differs in each round, from 40 letters and one "!" up to five of them,
                // so remembering the last value would not be enough to keep the log quiet.
                text->value = QString(40, u'a') + QString(typed, u'!');
                QVERIFY(!text->isConfirmable());
            }
        }
        // Two fields with five checks each make ten undecided checks, but only two warnings.
        QCOMPARE(log.records(u"WARNING"_s).filter(u"[ValidationPatternMatcher]"_s).size(), 2);
    }

    void absentOrEmptyPatternMatches()
    {
        QVERIFY(InputField::matchesValidationPattern(std::nullopt, std::nullopt));
        QVERIFY(InputField::matchesValidationPattern(u"x"_s, u""_s));
        // An absent value is matched as if it were empty text: ^$ accepts it, and \d finds no
        // digit in it.
        QVERIFY(InputField::matchesValidationPattern(std::nullopt, u"^$"_s));
        QVERIFY(!InputField::matchesValidationPattern(std::nullopt, u"\\d"_s));
    }

    void imageDecoding_data()
    {
        QTest::addColumn<QString>("value"); // null: no value
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QString>("errorLine");

        QTest::newRow("padded") << u"aGVsbG8="_s << QByteArray("hello") << true << QString();
        QTest::newRow("padding missing") << u"aGVsbG8"_s << QByteArray("hello") << true << QString();
        // In the URL-safe alphabet "-" is 62, "_" is 63 and "8" is 60. Their bits 111110 111111
        // 111100 give the bytes fb and ff, with two zero bits left over.
        QTest::newRow("url-safe characters") << u"-_8"_s << QByteArray("\xfb\xff") << true << QString();
        QTest::newRow("percent-escaped padding")
            << u"aGVsbG8%3D"_s << QByteArray("hello") << true << QString();
        // Empty text decodes successfully to zero bytes and is different from the last row, where
        // there is no value and so no result, but no error either.
        QTest::newRow("empty") << u""_s << QByteArray() << true << QString();
        // Positions count from 0, so the space after "no" is at position 2.
        QTest::newRow("not base64") << u"no base64!"_s << QByteArray() << false
                                    << u"[ImageInputField] Unable to decode image data field value: "
                                       "Invalid character at position 2"_s;
        // Base64 text without padding cannot have a length of 4n + 1: the fifth character here
        // carries only 6 bits, too few for a byte.
        QTest::newRow("impossible length") << u"aGVsb"_s << QByteArray() << false
                                           << u"[ImageInputField] Unable to decode image data field value: "
                                              "Invalid base64 length"_s;
        QTest::newRow("data after padding") << u"aA==aA=="_s << QByteArray() << false
                                            << u"[ImageInputField] Unable to decode image data field value: "
                                               "Invalid character after padding at position 4"_s;
        // The escape starts at position 4 and has only one hexadecimal digit after the percent
        // sign.
        QTest::newRow("bad percent-escape") << u"aGVs%2"_s << QByteArray() << false
                                            << u"[ImageInputField] Unable to decode image data field value: "
                                               "Invalid percent-escape at position 4"_s;
        QTest::newRow("no value") << QString() << QByteArray() << false << QString();
    }

    void imageDecoding()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QFETCH(QString, errorLine);

        Json item = {{"type", "_image_"}, {"label", "Logo"}};
        // A null string leaves the key out of the item altogether, while an empty one is written
        // as empty text.
        if (!value.isNull())
            item["value"] = value.toStdString();
        const LogCapture log;
        const InputFieldList fields = InputField::fromMaps(Json::array({item}));
        const auto image = std::dynamic_pointer_cast<ImageInputField>(fields.first());
        QVERIFY(image);
        // The text stays in the field even when it cannot be decoded. A bad image costs only its
        // bytes: the item is still an image field, not an invalid one, and the list is still read.
        QCOMPARE(image->value.has_value(), !value.isNull());
        QCOMPARE(image->imageBytes.has_value(), decoded);
        if (decoded)
            QCOMPARE(*image->imageBytes, bytes);
        QCOMPARE(log.records(u"ERROR"_s), errorLine.isEmpty() ? QStringList{} : QStringList{errorLine});
    }
};

KYV_TEST_GUILESS_MAIN(TestInputFields)
#include "test_input_fields.moc"
