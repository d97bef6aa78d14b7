// The configuration outline (getProvisionedApi) against nlohmann's parser: the same texts are JSON, the
// same values are objects, the same "server" names come out; checked on edge cases and on many
// damaged copies of configuration-like texts.
#include "engine_test.h"

#include "json_outline.h"

#include <optional>
#include <random>

using namespace enginetest;
using tarvossa::sim::JsonOutline;
using tarvossa::sim::outlineJson;
using tarvossa::sim::plainPrefix;

namespace {

// What the engine took from json::parse before: validity, object, the "server" object's names.
JsonOutline reference(const json &parsed)
{
    // A text the parser rejects returns this default-constructed outline, so an invalid text must
    // leave the outline with the same defaults and no names.
    JsonOutline expected;
    if (parsed.is_discarded())
        return expected;
    expected.valid = true;
    expected.object = parsed.is_object();
    // The order of the tests matters: parsed is const, and operator[] on a const object may only
    // be used for a key that exists.
    if (expected.object && parsed.contains("server") && parsed["server"].is_object()) {
        // The list is created before the loop, so that "server":{} gives an empty list. No list at
        // all means that there is no "server" object.
        expected.serverMembers.emplace();
        for (const auto &[name, value] : parsed["server"].items())
            expected.serverMembers->push_back(name);
    }
    return expected;
}

// Gives a short form for failure messages, such as: object server=["a","b"]. A missing list prints
// nothing after the kind, while an empty one prints server=[].
std::string describe(const JsonOutline &outline)
{
    std::string text = outline.valid ? (outline.object ? "object" : "value") : "invalid";
    // The replace handler matters because a name from a damaged text may hold broken UTF-8, on
    // which dump would otherwise throw in the middle of the report. The true argument escapes
    // everything outside ASCII.
    if (outline.serverMembers)
        text += " server=" + json(*outline.serverMembers).dump(-1, ' ', true, json::error_handler_t::replace);
    return text;
}

bool same(const JsonOutline &a, const JsonOutline &b)
{
    // The names are compared as optional vectors: order and number count, and a missing list
    // differs from an empty one.
    return a.valid == b.valid && a.object == b.object && a.serverMembers == b.serverMembers;
}

// The text with bytes outside printable ASCII shown as \xNN, shortened for a failure message.
std::string printable(const std::string &text)
{
    std::string out;
    // The limit counts input bytes; escaping can make the output up to four times as long.
    for (const char c : text.substr(0, 160)) {
        // char may be signed, and a byte such as 0xC3 would then be negative, which would spoil
        // both the range test and the index into digits. As unsigned it gives 12 and 3, shown as
        // \xc3.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return text.size() > 160 ? out + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

// Compares on the whole text (a NUL ends it for both) and on the text as the C string the engine gets.
bool agrees(const std::string &text)
{
    // The two readings differ only for a text with a NUL in it. For the seven bytes of "[1,\0 2]",
    // the first call gets all of them and the second gets just "[1,".
    const JsonOutline whole = outlineJson(text);
    // The last argument turns exceptions off, so a bad text comes back as a discarded value, which
    // reference() tells apart.
    const JsonOutline expectedWhole = reference(json::parse(text, nullptr, false));
    const JsonOutline prefix = outlineJson(text.c_str());
    const JsonOutline expectedPrefix = reference(json::parse(text.c_str(), nullptr, false));
    if (same(whole, expectedWhole) && same(prefix, expectedPrefix))
        return true;
    reportFailure(__FILE__, __LINE__,
                  "outline differs from json::parse for \"" + printable(text) +
                      "\"\n    outline: " + describe(whole) + " / C string " + describe(prefix) +
                      "\n    parse:   " + describe(expectedWhole) + " / C string " +
                      describe(expectedPrefix));
    // Callers use the result to skip their own check or to stop, so that one disagreement is not
    // reported twice.
    return false;
}

std::string repeat(std::string_view part, std::size_t times)
{
    // The size is reserved up front because the nesting cases repeat a part 50,000 times.
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// A Base64-like run, long enough for the word-at-a-time path of the string scan.
std::string pictureText(std::size_t length)
{
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The text depends on the length alone, so every run gets the same one: indexes 0, 1 and 2
    // give A, H and O, and index 13 gives (91 + 1) % 64 = 28, which is c. No character of the
    // alphabet needs escaping or ends a string, so a test decides alone where a special byte
    // stands.
    for (std::size_t i = 0; i < length; ++i)
        out += alphabet[(i * 7 + i / 13) % alphabet.size()];
    return out;
}

// 2^1024 - 2^970: the smallest value that rounds to an infinite double.
const std::string kOverflowBoundary =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
    "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
    "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
    "174497792";

} // namespace

// Each text has to pass two comparisons: the outline against json::parse, and the outline against
// the validity written down by hand. The second one also catches the case where both readers share
// an unexpected answer.
ENGINE_TEST(outline_agrees_with_parse_on_edge_cases)
{
    const std::string bom = "\xEF\xBB\xBF";
    struct Case
    {
        std::string text;
        bool valid;
    };
    // Texts with a NUL are built with an explicit length, because a plain literal would end there:
    // "{}\0garbage" has 10 bytes. For overflow the value decides, not the number of digits or the
    // exponent: 400 zeros and then 1e709 make 1e308, which fits, while 2e709 makes 2e308, which
    // does not. The boundary with its last digit 2 replaced by 1.999 lies just below the limit and
    // still rounds to the largest finite double.
    const std::vector<Case> cases = {
        // Values, whitespace, what may follow.
        {"{}", true},
        {"[]", true},
        {"0", true},
        {"\"x\"", true},
        {"[true,false,null]", true},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] }\r\n\t ", true},
        {"", false},
        {"  \n", false},
        {"\f{}", false},
        {"{}\v", false},
        {"{}\xC2\xA0", false},
        {"{} {}", false},
        {"{}x", false},
        {"{},", false},
        {std::string("{}\0garbage", 10), true},
        {std::string("[1,\0 2]", 7), false},
        {"tru", false},
        {"True", false},
        {"nul", false},
        {"[truefalse]", false},
        {"Infinity", false},
        {"NaN", false},
        // Byte order mark: one, whole, at the very start.
        {bom + "{}", true},
        {bom + " \n[1]", true},
        {bom, false},
        {"\xEF\xBB{}", false},
        {"\xEF\xBB [1]", false},
        {"\xEF [1]", false},
        {" " + bom + "{}", false},
        {bom + bom + "{}", false},
        // Structure.
        {"[1,]", false},
        {"[,1]", false},
        {"[1 2]", false},
        {"{\"a\":1,}", false},
        {"{\"a\"}", false},
        {"{\"a\" 1}", false},
        {"{1:2}", false},
        {"{\"a\":1 \"b\":2}", false},
        {"{\"a\":[}", false},
        {"[}", false},
        {"{]", false},
        {"[", false},
        {"]", false},
        // Numbers.
        {"-0", true},
        {"-0.0", true},
        {"1E-5", true},
        {"1.5e+3", true},
        {"0.0e-0", true},
        {"1.", false},
        {".5", false},
        {"01", false},
        {"-01", false},
        {"-", false},
        {"- 1", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"1e1.5", false},
        {"0x10", false},
        {"18446744073709551615", true},
        {"18446744073709551616", true},
        {"-9223372036854775809", true},
        {"1e308", true},
        {"1.7976931348623157e308", true},
        {"1.7976931348623158e308", true},
        {"1.7976931348623159e308", false},
        {"-1.7976931348623159e308", false},
        {"1e309", false},
        {"0.1e310", false},
        {"[1e400]", false},
        {"1e-400", true},
        {"-4.9e-324", true},
        {"0e99999999999999999999999", true},
        {"1e99999999999999999999999", false},
        {"1e-99999999999999999999999", true},
        {"1" + std::string(308, '0'), true},
        {"2" + std::string(308, '0'), false},
        {kOverflowBoundary, false},
        {kOverflowBoundary.substr(0, kOverflowBoundary.size() - 1) + "1.999", true},
        {"0." + std::string(400, '0') + "1e709", true},
        {"0." + std::string(400, '0') + "2e709", false},
        // Strings: escapes, surrogates, control characters.
        {"\"\\u0000\"", true},
        {"\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"", true},
        {"\"\\uD83D\\uDE00\"", true},
        {"\"\\ud83d\\ude00\"", true},
        {"\"\\x\"", false},
        {"\"\\u12\"", false},
        {"\"\\u12G4\"", false},
        {"\"\\uD83D\"", false},
        {"\"\\uDE00\"", false},
        {"\"\\uD83Dx\"", false},
        {"\"\\uD83D\\u0041\"", false},
        {"\"\\uD83D\\\\uDE00\"", false},
        {"\"\x01\"", false},
        {"\"\x1f\"", false},
        {"\"\t\"", false},
        {"\"\x7f\"", true},
        {std::string("\"a\0b\"", 5), false},
        {"\"abc", false},
        {"\"abc\\", false},
        // UTF-8: shortest forms only, no surrogates, nothing beyond U+10FFFF.
        {"\"\xC3\xA9\"", true},
        {"\"\xC0\xAF\"", false},
        {"\"\xC1\xBF\"", false},
        {"\"\xE0\x9F\xBF\"", false},
        {"\"\xE0\xA0\x80\"", true},
        {"\"\xED\x9F\xBF\"", true},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xEF\xBF\xBF\"", true},
        {"\"\xF0\x8F\xBF\xBF\"", false},
        {"\"\xF0\x90\x80\x80\"", true},
        {"\"\xF4\x8F\xBF\xBF\"", true},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xF5\x80\x80\x80\"", false},
        {"\"\x80\"", false},
        {"\"\xC3\"", false},
        {"\"\xE2\x82\"", false},
        {"\"\xE2\x82\xC0\"", false},
        {"\"\xF0\x90\x80\x7F\"", false},
        // Long strings: the special byte at every position of an eight-byte word.
        {"\"" + pictureText(5000) + "\"", true},
        {"\"" + pictureText(37) + "\xC3\xA9" + pictureText(40) + "\"", true},
        {"\"" + pictureText(37) + "\\n" + pictureText(40) + "\"", true},
        {"\"" + pictureText(40) + "\x01" + pictureText(40) + "\"", false},
        {"\"" + pictureText(41) + "\"" + pictureText(40) + "\"", false},
        {"\"" + pictureText(42) + "\xFF" + pictureText(40) + "\"", false},
        {"\"" + pictureText(43) + "\x1f\"", false},
        {"\"" + pictureText(44) + "\x20\"", true},
        {"\"" + pictureText(45) + "\x7f\x80\"", false},
        {"\"" + pictureText(46) + "\\", false},
        {"\"" + pictureText(47), false},
        // Deep nesting.
        {std::string(100000, '['), false},
        {std::string(100000, '[') + std::string(100000, ']'), true},
        {repeat("{\"a\":", 50000) + "1" + std::string(50000, '}'), true},
        {repeat("{\"a\":[", 50000) + "1" + repeat("]}", 49999) + "}]", false},
    };
    for (const Case &c : cases) {
        // agrees comes first and has already reported a difference from the parser, so this report
        // is left for texts on which both agree but the table does not.
        if (agrees(c.text) && outlineJson(c.text).valid != c.valid)
            reportFailure(__FILE__, __LINE__,
                          "case \"" + printable(c.text) + "\" should be " + (c.valid ? "valid" : "invalid"));
    }
    // The opening quote and 16 + i plain characters put the special byte at offsets 17 to 24,
    // which covers each position within an eight-byte word once.
    for (int i = 0; i < 8; ++i) {
        // A control character, quote or non-ASCII byte at each offset within a word.
        for (const char special : {'\x05', '"', '\\', '\x90'}) {
            // All 32 texts are invalid: a raw control character, a quote that ends the string
            // early, a backslash before A and a lone continuation byte. Only the agreement with
            // the parser is asked for here.
            std::string text = "\"" + pictureText(16 + i) + special + pictureText(9) + "\"";
            agrees(text);
        }
    }
}

ENGINE_TEST(outline_takes_the_server_names_as_parse_does)
{
    using Names = std::optional<std::vector<std::string>>;
    // Makes names({}) an empty list that is present. A bare {} in the table would be an empty
    // optional, which means no "server" object.
    const auto names = [](std::vector<std::string> list) {
        return Names(std::move(list));
    };
    struct Case
    {
        std::string text;
        Names server;
    };
    const std::vector<Case> cases = {
        {R"({"server":{"a":1,"b":{"c":2}}})", names({"a", "b"})},
        {R"({"server":{}})", names({})},
        {R"({"server":[]})", std::nullopt},
        {R"({"server":1})", std::nullopt},
        {R"({"server":"x"})", std::nullopt},
        // A repeated name: the last value counts, as in the parsed document.
        {R"({"server":{"a":1},"server":{"b":1}})", names({"b"})},
        {R"({"server":{"a":1},"server":2})", std::nullopt},
        {R"({"server":{"a":1},"server":[{"b":1}]})", std::nullopt},
        {R"({"server":2,"server":{"c":1}})", names({"c"})},
        {R"({"server":{"a":1},"x":0,"server":{}})", names({})},
        {R"({"server":{"a":1,"b":2,"a":3,"c":4,"b":5}})", names({"a", "b", "c"})},
        // Names are compared and reported unescaped.
        {R"({"\u0073erver":{"x\u00e9\n":1,"\ud83d\ude00":2}})", names({"x\xC3\xA9\n", "\xF0\x9F\x98\x80"})},
        {R"({"server":{"\u0000":1}})", names({std::string(1, '\0')})},
        {R"({"server":{"a\/b":1,"a/b":2}})", names({"a/b"})},
        // Only the top level's "server" counts.
        {R"({"servers":{"a":1}})", std::nullopt},
        {R"({"Server":{"a":1}})", std::nullopt},
        {R"({"x":{"server":{"a":1}}})", std::nullopt},
        {R"([{"server":{"a":1}}])", std::nullopt},
        {R"({"server":{"a":{"server":{"z":1}},"b":[{"q":1}],"c":{"d":{"e":1}}}})", names({"a", "b", "c"})},
        {R"({"before":[{"a":{}}],"server":{"n":{"x":[1,{"y":2}]}},"after":{"m":1}})", names({"n"})},
        // An invalid text has no names, whatever came before the fault.
        {R"({"server":{"a":1},"x":[})", std::nullopt},
    };
    for (const Case &c : cases) {
        // A difference from the parser is already reported, and a second message about the same
        // text would add nothing.
        if (!agrees(c.text))
            continue;
        const JsonOutline outline = outlineJson(c.text);
        // The expected names are written by hand, so a mistake in reference() that the outline
        // happened to share would still show here.
        if (outline.serverMembers != c.server)
            reportFailure(__FILE__, __LINE__, "case " + c.text + ": " + describe(outline));
    }
}

ENGINE_TEST(plain_prefix_stops_at_the_first_byte_to_escape_or_decode)
{
    // Holds printable ASCII without the quote and the backslash, so nothing in it may stop the
    // scan and the full length is expected.
    const std::string plain = pictureText(40) + " ~!#$%&'()*,-./:;<=>?@[]^_`{|}";
    CHECK_EQ(plainPrefix(plain), plain.size());
    CHECK_EQ(plainPrefix(""), std::size_t{0});
    // 0x7F stops the prefix although JSON allows it raw within a string, as the edge cases above
    // show. The prefix is therefore stricter than the string grammar.
    for (const char special : {'\0', '\x1f', '"', '\\', '\x7f', '\x80', '\xff'}) {
        // Positions 0 to 19 reach past two whole eight-byte words, so the stop is tried at each
        // place in a word and also at the very first byte.
        for (std::size_t at = 0; at < 20; ++at) {
            // Plain text follows the special byte too, so a scan that skipped it would run on and
            // return a larger number.
            const std::string text = plain.substr(0, at) + special + plain;
            if (plainPrefix(text) != at)
                reportFailure(__FILE__, __LINE__,
                              "special byte " + std::to_string(static_cast<unsigned char>(special)) + " at " +
                                  std::to_string(at) + ": " + std::to_string(plainPrefix(text)));
        }
    }
}

// Damaged copies of a few texts (changed, inserted and removed bytes, cut ends): the outline agrees
// with json::parse on every one. The seed is fixed, so a failure repeats.
ENGINE_TEST(outline_agrees_with_parse_on_damaged_texts)
{
    // The mix of long plain runs, multi-byte characters, integers, a fraction with an exponent and
    // literals gives the damage many kinds of token to hit.
    const json config{
        {"server",
         {{"nordbank",
           {{"name", "Nordbank Online"},
            {"currentClientVersion", "windows=1.0.0;android=4.2.1"},
            {"clientCustomization", pictureText(300)},
            {"url", "https://login.nordbank.example"}}},
          {"civitas", {{"name", "Civitas B\xC3\xBCrgerportal"}, {"clientCustomization", pictureText(200)}}}}},
        {"extra", json::array({1, -2.5e3, 0, true, nullptr, "\xE2\x82\xAC \xF0\x9F\x98\x80"})}};
    // The same configuration is used compact and indented. The other two texts bring what it
    // lacks: escapes, a repeated name, a top-level array, an integer beyond 64 bits and an empty
    // key.
    const std::vector<std::string> samples = {
        config.dump(),
        config.dump(2),
        R"({"server":{"a\u00e9":{"k":[1.5e300,-0,1E-7]},"b\n\"q":[],"a\u00e9":null},"s":"\ud83d\ude00\\\/"})",
        R"([{"server":{"x":1}},123456789012345678901234567890,"\u0041\t",[[[]]],{"":{}}])",
    };
    // Single bytes that matter to the grammar or to UTF-8, and longer parts that random bytes
    // would hardly form, such as half a surrogate pair, an overflowing number or a second "server"
    // member. The NUL needs the counted constructor, since the literal "\0" would become an empty
    // string.
    static const std::vector<std::string> pieces = {"\"",
                                                    "\\",
                                                    "{",
                                                    "}",
                                                    "[",
                                                    "]",
                                                    ",",
                                                    ":",
                                                    " ",
                                                    "\t",
                                                    std::string(1, '\0'),
                                                    "\x01",
                                                    "\x1f",
                                                    "\x7f",
                                                    "\x80",
                                                    "\xC3",
                                                    "\xED",
                                                    "\xF4",
                                                    "\xFF",
                                                    "\xEF\xBB\xBF",
                                                    "e",
                                                    "E",
                                                    "-",
                                                    "+",
                                                    ".",
                                                    "0",
                                                    "9",
                                                    "u",
                                                    "\\u",
                                                    "\\uD83D",
                                                    "\\uDE00",
                                                    "\\u00",
                                                    "1e400",
                                                    "1e-400",
                                                    "true",
                                                    "nul",
                                                    "\"server\":{\"q\":1},",
                                                    "\"server\":7,",
                                                    "{\"server\":{}}"};
    std::mt19937 random(20240501);
    // Gives a number from 0 to n - 1. Zero is handled apart because earlier changes can leave the
    // text empty, and the modulo would then divide by zero.
    auto below = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n);
    };
    int valid = 0;
    int invalid = 0;
    for (const std::string &sample : samples) {
        for (int round = 0; round < 4000; ++round) {
            std::string text = sample;
            // One to three changes are applied one after the other, each to the result of the one
            // before, so positions are drawn anew from the current size.
            const std::size_t changes = 1 + below(3);
            for (std::size_t change = 0; change < changes; ++change) {
                // The position may equal the size. Inserting, erasing and cutting accept that, but
                // there is no byte to replace there, hence the tests in the first two cases.
                const std::size_t at = below(text.size() + 1);
                switch (below(6)) {
                case 0: // a byte replaced by any byte
                    if (at < text.size())
                        text[at] = static_cast<char>(random() & 0xFF);
                    break;
                case 1: // a byte replaced by a piece
                    if (at < text.size())
                        text.replace(at, 1, pieces[below(pieces.size())]);
                    break;
                case 2: // a piece inserted
                    text.insert(at, pieces[below(pieces.size())]);
                    break;
                case 3: // a few bytes removed
                    // Removes one to four bytes. erase stops at the end of the text by itself and
                    // does nothing when the position is the end, but a position beyond it would
                    // throw.
                    text.erase(std::min(at, text.size()), 1 + below(4));
                    break;
                case 4: // the end cut off
                    // The position is at most the size, so this only shortens and never pads with
                    // NUL bytes.
                    text.resize(at);
                    break;
                default: // a part repeated
                    // Copies up to 39 bytes from a random start to another place. substr shortens
                    // a part that runs over the end, and an empty text gives start 0 and an empty
                    // part.
                    text.insert(at, text.substr(below(text.size()), below(40)));
                    break;
                }
            }
            // Four samples with 4000 rounds each make 16,000 texts, and a fault in the outline
            // could fail on very many of them.
            if (!agrees(text))
                return; // one report is enough to reproduce it
            (outlineJson(text).valid ? valid : invalid) += 1;
        }
    }
    // Both outcomes are common, so the comparison covers the accepting paths as well as the rejecting ones.
    CHECK(valid > 1000);
    CHECK(invalid > 1000);
}

// Through the library: the journal's summary of the configuration and the services it provisions.
ENGINE_TEST(provisioned_api_reads_the_configuration_outline)
{
    Engine engine;
    const std::string picture = pictureText(20000);
    const std::string config = R"({"server":{"old":{}},"server":{"nord\u0062ank":{"clientCustomization":")" +
                               picture + R"("},"nowhere":{},"civitas":[],"nordbank":1}})";
    CHECK_OK(engine.call("getProvisionedApi", config));
    // Three names go in and two services come out, so the journal's list shows what was asked for,
    // not what was provisioned.
    CHECK_EQ(engine.call("getEncodedConfig")["data"]["server"].size(), std::size_t{2});
    engine.close();
    // In the raw literal the escape stays as written: half of a surrogate pair alone, which is
    // well-formed as an escape but not valid as a string.
    const std::string lowSurrogate = R"({"server":{"a":"\uDE00"}})";
    const std::string overflow = "[1e999]";
    // This is valid JSON and an object, so the call succeeds even though "server" is an array and
    // names no service.
    const std::string notServers = R"({"server":[]})";
    CHECK_ERROR(engine.call("getProvisionedApi", lowSurrogate), 650001);
    CHECK_ERROR(engine.call("getProvisionedApi", overflow), 650001);
    CHECK_OK(engine.call("getProvisionedApi", notServers));
    const std::vector<json> lines = journal();
    CHECK_EQ(lines.size(), std::size_t{6});
    if (lines.size() != 6)
        return;
    // The whole object is compared, so the line must hold the length in bytes and the names and
    // nothing else, such as the 20,000 characters of the picture.
    CHECK_EQ(
        lines[0]["args"]["config"],
        json({{"length", config.size()}, {"services", json::array({"nordbank", "nowhere", "civitas"})}}));
    CHECK_EQ(lines[3]["args"]["config"], json({{"length", lowSurrogate.size()}, {"invalidJson", true}}));
    CHECK_EQ(lines[4]["args"]["config"], json({{"length", overflow.size()}, {"invalidJson", true}}));
    // Without a "server" object the services member is left out, not written as an empty list, and
    // there is no invalidJson member either.
    CHECK_EQ(lines[5]["args"]["config"], json({{"length", notServers.size()}}));
}

int main()
{
    return runAll();
}
