// Arguments that are odd JSON, through the entry points: what counts as JSON is what nlohmann's parser
// accepts (650001 otherwise), a JSON value of the wrong type answers 600001, the configuration's service
// names are read as the parsed document has them, and arguments nested far deeper than the client ever
// sends get the same answers as shallow ones.
#include "engine_test.h"

#include <optional>

using namespace enginetest;

namespace {

std::string repeat(std::string_view part, std::size_t times)
{
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// A Base64-like run, as the pictures of a configuration are.
std::string pictureText(std::size_t length)
{
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out += alphabet[(i * 7 + i / 13) % alphabet.size()];
    return out;
}

// Arrays nested 100,000 deep: valid JSON, far deeper than any stack-bound reading could follow.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

// The text with bytes outside printable ASCII shown as \xNN, shortened for a failure message.
std::string printable(const std::string &text)
{
    std::string out;
    for (const char c : text.substr(0, 120)) {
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
    return text.size() > 120 ? out + "... (" + std::to_string(text.size()) + " bytes)" : out;
}

// 0 for a success, else the answer's error code (-1 when it has none).
int outcome(const json &answer)
{
    if (answer.value("success", false) && !answer.contains("error"))
        return 0;
    if (answer.contains("error") && answer["error"].is_object())
        return answer["error"].value("errorCode", -1);
    return -1;
}

json lastJournalLine()
{
    const std::vector<json> lines = journal();
    return lines.empty() ? json() : lines.back();
}

// 2^1024 - 2^970: the smallest value that rounds to an infinite double.
const std::string kOverflowBoundary =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
    "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
    "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
    "174497792";

} // namespace

// The configuration text of getProvisionedApi: its answer, and the journal's note of a text that is no JSON.
ENGINE_TEST(configuration_texts_get_the_answers_of_their_json)
{
    constexpr int ok = 0;
    constexpr int notJson = 650001;
    constexpr int notObject = 600001;
    const std::string bom = "\xEF\xBB\xBF";
    struct Case
    {
        std::string text;
        int expected;
    };
    const std::vector<Case> cases = {
        // Values, whitespace, what may follow; the argument ends at its first NUL byte.
        {"{}", ok},
        {"[]", notObject},
        {"0", notObject},
        {"\"x\"", notObject},
        {"null", notObject},
        {" \t\r\n{ \"a\" : [ 1 , 2, true, false, null ] }\r\n\t ", ok},
        {"", notJson},
        {"  \n", notJson},
        {"\f{}", notJson},
        {"{}\v", notJson},
        {"{}\xC2\xA0", notJson},
        {"{} {}", notJson},
        {"{}x", notJson},
        {"{},", notJson},
        {std::string("{}\0garbage", 10), ok},
        {std::string("[1,\0 2]", 7), notJson},
        {"tru", notJson},
        {"True", notJson},
        {"[truefalse]", notJson},
        {"Infinity", notJson},
        {"NaN", notJson},
        // A byte order mark: one, whole, at the very start.
        {bom + "{}", ok},
        {bom + " \n[1]", notObject},
        {bom, notJson},
        {"\xEF\xBB{}", notJson},
        {" " + bom + "{}", notJson},
        {bom + bom + "{}", notJson},
        // Structure.
        {"[1,]", notJson},
        {"[,1]", notJson},
        {"[1 2]", notJson},
        {"{\"a\":1,}", notJson},
        {"{\"a\"}", notJson},
        {"{\"a\" 1}", notJson},
        {"{1:2}", notJson},
        {"{\"a\":1 \"b\":2}", notJson},
        {"{\"a\":[}", notJson},
        {"{]", notJson},
        {"[", notJson},
        {"]", notJson},
        // Numbers: the grammar, and values that overflow a double.
        {"{\"n\":-0.0}", ok},
        {"{\"n\":1E-5}", ok},
        {"{\"n\":1.5e+3}", ok},
        {"{\"n\":1.}", notJson},
        {"{\"n\":.5}", notJson},
        {"{\"n\":01}", notJson},
        {"{\"n\":-}", notJson},
        {"{\"n\":+1}", notJson},
        {"{\"n\":1e}", notJson},
        {"{\"n\":0x10}", notJson},
        {"{\"n\":18446744073709551616}", ok},
        {"{\"n\":-9223372036854775809}", ok},
        {"{\"n\":1.7976931348623158e308}", ok},
        {"{\"n\":1.7976931348623159e308}", notJson},
        {"{\"n\":1e309}", notJson},
        {"[1e400]", notJson},
        {"{\"n\":1e-400}", ok},
        {"{\"n\":0e99999999999999999999999}", ok},
        {"{\"n\":1e99999999999999999999999}", notJson},
        {"{\"n\":" + kOverflowBoundary + "}", notJson},
        {"{\"n\":" + kOverflowBoundary.substr(0, kOverflowBoundary.size() - 1) + "1.999}", ok},
        // Strings: escapes, surrogates, control characters.
        {"{\"s\":\"\\u0000\"}", ok},
        {"{\"s\":\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"}", ok},
        {"{\"s\":\"\\ud83d\\ude00\"}", ok},
        {"{\"s\":\"\\x\"}", notJson},
        {"{\"s\":\"\\u12G4\"}", notJson},
        {"{\"s\":\"\\uD83D\"}", notJson},
        {"{\"s\":\"\\uDE00\"}", notJson},
        {"{\"s\":\"\\uD83D\\u0041\"}", notJson},
        {"{\"s\":\"\x01\"}", notJson},
        {"{\"s\":\"\t\"}", notJson},
        {"{\"s\":\"\x7f\"}", ok},
        {"{\"s\":\"abc}", notJson},
        // UTF-8: shortest forms only, no surrogates, nothing beyond U+10FFFF.
        {"{\"s\":\"\xC3\xA9\"}", ok},
        {"{\"s\":\"\xF0\x90\x80\x80\"}", ok},
        {"{\"s\":\"\xC0\xAF\"}", notJson},
        {"{\"s\":\"\xE0\x9F\xBF\"}", notJson},
        {"{\"s\":\"\xED\xA0\x80\"}", notJson},
        {"{\"s\":\"\xF4\x90\x80\x80\"}", notJson},
        {"{\"s\":\"\x80\"}", notJson},
        {"{\"s\":\"\xE2\x82\"}", notJson},
        {"{\"s\":\"" + pictureText(45) + "\xFF" + pictureText(40) + "\"}", notJson},
        // Deep nesting: read to the end whatever the depth.
        {std::string(100000, '['), notJson},
        {kDeep, notObject},
        {repeat("{\"a\":", 50000) + "1" + std::string(50000, '}'), ok},
        {repeat("{\"a\":[", 50000) + "1" + repeat("]}", 49999) + "}]", notJson},
    };
    Engine engine;
    for (const Case &c : cases) {
        const int got = outcome(engine.call("getProvisionedApi", c.text));
        const json line = lastJournalLine();
        const bool noted = line["args"]["config"].value("invalidJson", false);
        if (got != c.expected || noted != (c.expected == notJson))
            reportFailure(__FILE__, __LINE__,
                          "case \"" + printable(c.text) + "\": answered " + std::to_string(got) +
                              ", expected " + std::to_string(c.expected) + "; journal " +
                              line["args"].dump());
    }
}

// The service names the journal shows for a configuration: those of the top level's "server" object, as
// the parsed document has them.
ENGINE_TEST(configuration_service_names_are_those_of_the_parsed_document)
{
    using Names = std::optional<std::vector<std::string>>;
    const auto names = [](std::vector<std::string> list) {
        return Names(std::move(list));
    };
    struct Case
    {
        std::string text;
        Names services;
    };
    const std::vector<Case> cases = {
        {R"({"server":{"a":1,"b":{"c":2}}})", names({"a", "b"})},
        {R"({"server":{}})", names({})},
        {R"({"server":[]})", std::nullopt},
        {R"({"server":1})", std::nullopt},
        {R"({"server":"x"})", std::nullopt},
        // A repeated name: the last value counts.
        {R"({"server":{"a":1},"server":{"b":1}})", names({"b"})},
        {R"({"server":{"a":1},"server":2})", std::nullopt},
        {R"({"server":2,"server":{"c":1}})", names({"c"})},
        {R"({"server":{"a":1},"x":0,"server":{}})", names({})},
        {R"({"server":{"a":1,"b":2,"a":3,"c":4,"b":5}})", names({"a", "b", "c"})},
        // Names are compared and reported unescaped.
        {R"({"\u0073erver":{"x\u00e9\n":1,"\ud83d\ude00":2}})", names({"x\xC3\xA9\n", "\xF0\x9F\x98\x80"})},
        {R"({"server":{"a\/b":1,"a/b":2}})", names({"a/b"})},
        {R"({"server":{"\u0000":1}})", names({std::string(1, '\0')})},
        // Only the top level's "server" counts.
        {R"({"servers":{"a":1}})", std::nullopt},
        {R"({"Server":{"a":1}})", std::nullopt},
        {R"({"x":{"server":{"a":1}}})", std::nullopt},
        {R"([{"server":{"a":1}}])", std::nullopt},
        {R"({"server":{"a":{"server":{"z":1}},"b":[{"q":1}],"c":{"d":{"e":1}}}})", names({"a", "b", "c"})},
        {R"({"before":[{"a":{}}],"server":{"n":{"x":[1,{"y":2}]}},"after":{"m":1}})", names({"n"})},
        // However deep an entry nests.
        {R"({"server":{"deep":)" + kDeep + R"(,"next":{}}})", names({"deep", "next"})},
        // An invalid text has no names, whatever came before the fault.
        {R"({"server":{"a":1},"x":[})", std::nullopt},
    };
    Engine engine;
    for (const Case &c : cases) {
        engine.call("getProvisionedApi", c.text);
        const json config = lastJournalLine()["args"]["config"];
        const Names got = config.contains("services")
                              ? Names(config["services"].get<std::vector<std::string>>())
                              : std::nullopt;
        if (got != c.services)
            reportFailure(__FILE__, __LINE__, "case " + printable(c.text) + ": journal " + config.dump());
    }
}

// Through the library: the journal's summary of the configuration and the services it provisions.
ENGINE_TEST(provisioned_api_reads_the_configuration)
{
    Engine engine;
    const std::string picture = pictureText(20000);
    const std::string config = R"({"server":{"old":{}},"server":{"nord\u0062ank":{"clientCustomization":")" +
                               picture + R"("},"nowhere":{},"civitas":[],"nordbank":1}})";
    CHECK_OK(engine.call("getProvisionedApi", config));
    CHECK_EQ(engine.call("getEncodedConfig")["data"]["server"].size(), std::size_t{2});
    engine.close();
    const std::string lowSurrogate = R"({"server":{"a":"\uDE00"}})";
    const std::string overflow = "[1e999]";
    const std::string notServers = R"({"server":[]})";
    CHECK_ERROR(engine.call("getProvisionedApi", lowSurrogate), 650001);
    CHECK_ERROR(engine.call("getProvisionedApi", overflow), 650001);
    CHECK_OK(engine.call("getProvisionedApi", notServers));
    const std::vector<json> lines = journal();
    CHECK_EQ(lines.size(), std::size_t{6});
    if (lines.size() != 6)
        return;
    CHECK_EQ(
        lines[0]["args"]["config"],
        json({{"length", config.size()}, {"services", json::array({"nordbank", "nowhere", "civitas"})}}));
    CHECK_EQ(lines[3]["args"]["config"], json({{"length", lowSurrogate.size()}, {"invalidJson", true}}));
    CHECK_EQ(lines[4]["args"]["config"], json({{"length", overflow.size()}, {"invalidJson", true}}));
    CHECK_EQ(lines[5]["args"]["config"], json({{"length", notServers.size()}}));
}

// A member nested 100,000 deep changes no answer: the engine reads what it needs and writes its journal
// line, with the deep part cut short.
ENGINE_TEST(deeply_nested_arguments_get_the_answers_of_shallow_ones)
{
    struct Case
    {
        const char *entry;
        std::string argument;
        int expected;
    };
    const std::string key = R"("selectedToken":{"tokenId":"x","tokenType":10000001})";
    const std::vector<Case> cases = {
        {"getTokenList", R"({"tokenState":0,"x":)" + kDeep + "}", 0},
        {"getTokenList", R"({"tokenState":)" + kDeep + "}", 600001},
        {"getTokenDataFields",
         R"({"operation":"TO_PREPAREUSAGE","tokenType":10000001,"tokenId":"username-password","x":)" + kDeep +
             "}",
         0},
        {"callOperation", R"({"operation":)" + kDeep + "}", 600001},
        {"processRequest", R"({"userInput":)" + kDeep + R"(,"tokenInput":[],)" + key + "}", 600001},
        {"processRequest",
         R"({"userInput":[],"tokenInput":[],)" + key + R"(,"x":)" + std::string(100000, '['), 650001},
    };
    Engine engine;
    CHECK_OK(engine.open());
    for (const Case &c : cases) {
        const std::size_t before = journal().size();
        const int got = outcome(engine.call(c.entry, c.argument));
        const std::vector<json> lines = journal();
        if (got != c.expected || lines.size() != before + 1 || lines.back()["call"] != c.entry)
            reportFailure(__FILE__, __LINE__,
                          std::string(c.entry) + " with " + printable(c.argument) + ": answered " +
                              std::to_string(got) + ", expected " + std::to_string(c.expected));
    }
    // The client information of a request.
    const json info = json{{"clientName", "test-host"}, {"proxy", ""}, {"noproxy", ""}};
    std::string deepInfo = info.dump();
    deepInfo.insert(deepInfo.size() - 1, R"(,"x":)" + kDeep);
    CHECK_OK(
        engine.call("initRequest", Engine::linkParameter(requestLink("nordbank", "authenticate")), deepInfo));
    // The journal keeps the shallow members as they came.
    const json args = lastJournalLine()["args"]["clientInformation"];
    CHECK_EQ(args["clientName"], json("test-host"));
    CHECK(args["x"].is_array());
    engine.close();
}

int main()
{
    return runAll();
}
