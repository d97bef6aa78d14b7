/*
 * Checks JsonDecoder by using the JSON library as the oracle: a text passes when both sides reject
 * it or both accept it with the same result. Table rows and randomly damaged samples go through
 * compareWithLibrary, which runs the two parsers under one depth limit and fails the test on a
 * difference. The remaining tests state their expectations directly, for the nesting limit, the
 * exception types and a long string.
 */
#include "model/sdk/json_decoder.h"
#include "model/sdk/json_reader.h"
#include "support/json_documents.h"

#include <QTest>

#include <optional>
#include <random>
#include <string>

using Json = JsonDecoder::Json;

namespace {

// Turns a rejection into nullopt so it can be compared with the library's result. Only exceptions
// derived from Json::exception count as a rejection; any other type escapes to the caller.
std::optional<Json> decoderParse(const std::string &text, int maxDepth)
{
    try {
        return JsonDecoder::decode(text, maxDepth);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

// Fails the test with the text when the decoder and the library disagree on it.
void compareWithLibrary(const std::string &text, int maxDepth = JsonReader::maxNestingDepth)
{
    const std::optional<Json> expected = JsonDocuments::libraryParse(text, maxDepth);
    const std::optional<Json> decoded = decoderParse(text, maxDepth);
    // Percent encoding keeps control and non-ASCII bytes readable and stops a NUL from ending the
    // C string early: the bytes of [1,NUL 2] show as [1,%00 2]. The array needs a name because
    // constData() points into it.
    const QByteArray shown = QByteArray::fromStdString(text).left(200).toPercentEncoding(" {}[]\":,");
    // Must come before the value comparison: once both sides agree on having a value, a filled
    // decoded guarantees that expected can be dereferenced too.
    QVERIFY2(decoded.has_value() == expected.has_value(), shown.constData());
    if (decoded)
        QVERIFY2(JsonDocuments::same(*decoded, *expected), shown.constData());
}

} // namespace

class TestJsonDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row, so the two names must change together.
    void agreesWithTheLibrary_data();
    void agreesWithTheLibrary();
    void agreesOnMutatedTexts();
    void nestingLimit();
    void failsWithTheLibrarysExceptions();
    void longPlainStringsAreKept();
};

void TestJsonDecoder::agreesWithTheLibrary_data()
{
    QTest::addColumn<QByteArray>("text");
    // Rows carry no expected outcome, since the library supplies it. Texts containing a NUL pass
    // their length explicitly, because QByteArray built from a plain literal stops at the first
    // NUL; the count must match the bytes, as in the 7 of "50\0\0f\0[".
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", ""},
        {"blank", " \t\r\n"},
        {"object", R"({"success":true,"data":{"a":[1,2,{"b":null}],"c":"d"}})"},
        {"scalar at top", "42"},
        {"string at top", R"("x")"},
        {"whitespace around", " \n\t{ \"a\" : [ 1 , 2 ] }\r\n "},
        {"other blanks are not whitespace", "\f{}"},
        {"trailing text", "{} x"},
        {"two values", "{}{}"},
        {"trailing comma in object", R"({"a":1,})"},
        {"trailing comma in array", "[1,]"},
        {"missing colon", R"({"a" 1})"},
        {"name not a string", "{a:1}"},
        {"single quotes", "['a']"},
        {"unterminated object", "{\"a\":1"},
        {"unterminated array", "[1,2"},
        {"unterminated string", R"(["abc)"},
        {"duplicate names", R"({"a":1,"b":2,"a":{"c":3}})"},
        {"duplicate with nested first", R"({"a":[1,2],"a":"x"})"},
        {"escaped names", R"({"\u0061":1,"a":2,"\"q\"":3})"},
        {"literals", "[true,false,null]"},
        {"literal prefixes", "[tru]"},
        {"literal with more", "[nulll]"},
        {"capital literal", "[True]"},
        {"byte order mark", "\xEF\xBB\xBF{\"a\":1}"},
        {"broken byte order mark", "\xEF\xBB{}"},
        {"byte order mark alone", "\xEF\xBB\xBF"},
        {"byte order mark later", "[\xEF\xBB\xBF]"},
        {"escapes", R"(["\" \\ \/ \b \f \n \r \t"])"},
        {"unknown escape", R"(["\x"])"},
        {"escaped nul", R"(["a\u0000b"])"},
        {"unicode escapes", R"(["\u00e9\u20AC\uFFFF"])"},
        {"surrogate pair", R"(["\ud83d\ude00"])"},
        {"lone high surrogate", R"(["\ud83d"])"},
        {"high surrogate then text", R"(["\ud83dx"])"},
        {"high surrogate then other escape", R"(["\ud83d\n"])"},
        {"high then high", R"(["\ud83d\ud83d"])"},
        {"lone low surrogate", R"(["\ude00"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"bad hex digit", R"(["\u12g4"])"},
        {"raw control character", "[\"a\x01\"]"},
        {"raw tab", "[\"a\tb\"]"},
        {"raw delete", "[\"a\x7F\"]"},
        {"utf-8 two to four bytes", "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]"},
        {"overlong two bytes", "[\"\xC0\xAF\"]"},
        {"overlong three bytes", "[\"\xE0\x80\xAF\"]"},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]"},
        {"above the last code point", "[\"\xF4\x90\x80\x80\"]"},
        {"lone continuation byte", "[\"\x80\"]"},
        {"truncated sequence", "[\"\xE2\x82\"]"},
        {"truncated at the end", "[\"\xE2"},
        {"invalid lead byte", "[\"\xFF\"]"},
        {"utf-8 outside strings", "[\xC3\xA9]"},
        {"nul outside strings", QByteArray("[1,\0 2]", 7)},
        {"nul inside a string", QByteArray("[\"a\0b\"]", 7)},
        {"nul after the value", QByteArray("50\0\0f\0[", 7)},
        {"nul in a number", QByteArray("[12\0", 4)},
        {"numbers", "[0,-0,1,-1,12.5,-0.25,1e3,1E-3,2.5e+10,-0.0e0]"},
        {"largest whole numbers", "[18446744073709551615,-9223372036854775808]"},
        {"whole numbers beyond 64 bits", "[18446744073709551616,-9223372036854775809,1e19]"},
        {"float overflow", "[1e400]"},
        {"negative float overflow", "[-1.5e309]"},
        {"float underflow", "[1e-400,-4.9e-324]"},
        {"leading zero", "[01]"},
        {"leading plus", "[+1]"},
        {"bare point", "[.5]"},
        {"point without digits", "[1.]"},
        {"exponent without digits", "[1e]"},
        {"exponent sign only", "[1e+]"},
        {"minus alone", "[-]"},
        {"minus then point", "[-.5]"},
        {"hex number", "[0x10]"},
        {"infinity word", "[Infinity]"},
        {"comment", "[1 /* x */]"},
    };
    for (const auto &[name, text] : cases)
        QTest::newRow(name) << text;
}

void TestJsonDecoder::agreesWithTheLibrary()
{
    QFETCH(QByteArray, text);
    compareWithLibrary(text.toStdString());
}

// Random damage to realistic answers: single bytes changed, cut short, bytes inserted or removed.
void TestJsonDecoder::agreesOnMutatedTexts()
{
    const std::string samples[] = {
        R"({"success":true,"data":{"server":{"nordbank":{"name":"Nordbank Online","clientCustomization":"bHVtZXg=","url":"https://x"}}}})",
        R"({"success":false,"error":{"errorCode":650003,"errorMessage":"Unexpected \"failure\"","parameters":{"n":-3,"f":1.5e-3}}})",
        "[\"\xC3\xA9\\u00e9\\ud83d\\ude00\",[[[]]],{\"a\":{\"a\":null}},true,false,18446744073709551615]",
    };
    // Replacement bytes that matter to a JSON parser: quotes, brackets, separators, number parts,
    // the u of an escape, a control character and pieces of multi-byte UTF-8.
    const std::string special = "\"\\{}[]:,.-+eE0u\x01\x80\xC3\xED\xF4\xEF ";
    // The fixed seed, with plain remainders instead of library distributions, gives the same texts
    // on every run, so a failure can be repeated. Adding a draw or a sample changes the texts that
    // come after it.
    std::mt19937 random(20261214);
    for (const std::string &sample : samples) {
        for (int round = 0; round < 3000; ++round) {
            std::string text = sample;
            const int changes = 1 + static_cast<int>(random() % 3);
            // Erasing or cutting can leave the text empty, and the remainder by size() below would
            // then divide by zero.
            for (int i = 0; i < changes && !text.empty(); ++i) {
                const std::size_t at = random() % text.size();
                switch (random() % 4) {
                case 0:
                    text[at] = special[random() % special.size()];
                    break;
                case 1:
                    text.insert(at, 1, special[random() % special.size()]);
                    break;
                case 2:
                    text.erase(at, 1);
                    break;
                // The position is below the size, so a cut removes at least one byte: [1,2] cut at
                // 3 becomes [1, and a cut at 0 leaves nothing.
                default:
                    text.resize(at);
                    break;
                }
            }
            compareWithLibrary(text);
            // A failed QVERIFY2 returns only from compareWithLibrary, so the loop has to stop
            // itself or it would go on through the rest of the 9,000 texts.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestJsonDecoder::nestingLimit()
{
    const auto nested = [](int depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // The limit is inclusive: 128 open arrays pass and one more is refused.
    QVERIFY(decoderParse(nested(128), 128).has_value());
    QVERIFY(!decoderParse(nested(129), 128).has_value());
    // Objects and arrays count alike, scalars do not: this text opens three levels, while the next
    // one opens two and fits.
    QVERIFY(!decoderParse(R"({"a":{"b":[1]}})", 2).has_value());
    QVERIFY(decoderParse(R"({"a":{"b":1}})", 2).has_value());
    // Far deeper than any stack would take: refused at the limit, not by a crash.
    QVERIFY(!decoderParse(std::string(1'000'000, '['), 128).has_value());
    compareWithLibrary(nested(128), 128);
    compareWithLibrary(nested(129), 128);
}

void TestJsonDecoder::failsWithTheLibrarysExceptions()
{
    // The comparisons above catch the common base class and cannot tell one kind of error from
    // another, so the concrete types are checked here: malformed text against a number too large
    // for a double.
    QVERIFY_THROWS_EXCEPTION(Json::parse_error, JsonDecoder::decode("[1,", 128));
    QVERIFY_THROWS_EXCEPTION(Json::out_of_range, JsonDecoder::decode("[1e400]", 128));
}

void TestJsonDecoder::longPlainStringsAreKept()
{
    std::string picture;
    // Repeats a 64-character alphabet; 100,000 characters are 1,562 full rounds and 32 more, so
    // the string ends in f.
    for (int i = 0; i < 100'000; ++i)
        picture += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i % 64];
    const std::string text = "{\"data\":{\"picture\":\"" + picture + "\",\"after\":\"\\u00e9\"}}";
    const Json decoded = JsonDecoder::decode(text, 128);
    QCOMPARE(decoded["data"]["picture"].get<std::string>(), picture);
    QCOMPARE(decoded["data"]["after"].get<std::string>(), std::string("\xC3\xA9"));
    compareWithLibrary(text);
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestJsonDecoder)
#include "test_json_decoder.moc"
