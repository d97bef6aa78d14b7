// The journal: one JSON line per call with its arguments, secrets and data field values masked, a
// monotonic time stamp and the engine's own time in the call, at most 4,999,999 bytes with the oldest
// lines dropped, also when several processes write it; the engine's log and state hold no secrets either.
#include "engine_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

using namespace enginetest;

namespace {

// An empty part counts as found, since find then returns 0, so a caller has to pass a real text
// for the answer to mean anything.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

constexpr std::size_t kJournalLimit = 4'999'999;

std::filesystem::path journalFile()
{
    return home() / "journal.jsonl";
}

// Lines as an earlier run leaves them, {"call": "earlier", "n": 0, 1, ...}, of about `bytes` bytes in all.
void writeEarlierLines(std::size_t bytes)
{
    std::string text;
    for (int n = 0; text.size() < bytes; ++n)
        text += json{{"call", "earlier"}, {"n", n}, {"pad", std::string(1000, 'x')}}.dump() + "\n";
    std::ofstream(journalFile(), std::ios::binary | std::ios::trunc) << text;
}

// Checks that the journal keeps to its limit, holds whole lines only, and that of the earlier lines the
// newest are kept, in order, before everything else; returns the lines that came after them.
std::vector<json> checkKeptToTheLimit(const char *file, int line)
{
    const std::string text = readText(journalFile());
    if (text.size() > kJournalLimit)
        reportFailure(file, line, "the journal holds " + std::to_string(text.size()) + " bytes");
    if (!text.empty() && text.back() != '\n')
        reportFailure(file, line, "the journal does not end with a line end");
    std::vector<json> later;
    std::optional<int> lastEarlier;
    std::istringstream in(text);
    for (std::string entry; std::getline(in, entry);) {
        const json parsed = json::parse(entry, nullptr, false);
        if (!parsed.is_object()) {
            reportFailure(file, line, "a line that is no JSON object: " + entry.substr(0, 80));
            continue;
        }
        if (parsed.value("call", std::string()) != "earlier") {
            later.push_back(parsed);
            continue;
        }
        const int n = parsed.value("n", -1);
        if (!later.empty() || (lastEarlier && n != *lastEarlier + 1))
            reportFailure(file, line, "earlier line " + std::to_string(n) + " is out of place");
        lastEarlier = n;
    }
    return later;
}

} // namespace

ENGINE_TEST(journal_lines_per_call)
{
    Engine engine;
    engine.open();
    engine.initRequest(requestLink("nordbank", "authenticate"));
    // The state and the type list given here come back below as the whole args object of lines[2],
    // under the names tokenState and tokenTypes.
    engine.tokenList(0, json::array({70000002}));
    engine.call(
        "getTokenDataFields",
        json{{"operation", "TO_PREPAREUSAGE"}, {"tokenId", "username-password"}, {"tokenType", 10000001}});
    // This text is not JSON. The call fails with 650001 but must still leave a journal line, which
    // is lines[4] below.
    engine.call("processRequest", std::string("broken"));
    engine.text("getLog", nullptr, nullptr, 0);
    engine.close();
    // The journal is read after close, so that the closing call has its line too.
    const std::vector<json> lines = journal();
    std::vector<std::string> calls;
    for (const auto &line : lines)
        calls.push_back(line["call"].get<std::string>());
    // The helpers appear under the names of the entry points they reach: open is
    // getUnprovisionedApi, tokenList is getTokenList and close is closeApi. The fixed order also
    // gives the indexes used further down, such as 1 for initRequest and 4 for the broken
    // processRequest.
    CHECK_EQ(calls, (std::vector<std::string>{"getUnprovisionedApi", "initRequest", "getTokenList",
                                              "getTokenDataFields", "processRequest", "getLog", "closeApi"}));
    std::int64_t last = 0;
    for (const auto &line : lines) {
        // Equal stamps pass, because two calls can fall within the same microsecond; only a step
        // backwards fails.
        CHECK(line["monotonicMicros"].get<std::int64_t>() >= last);
        last = line["monotonicMicros"].get<std::int64_t>();
        CHECK(line["pid"].get<long>() == static_cast<long>(getpid()));
        // The key errorCode has to be there for a success as well, where its value is null, as
        // lines[0] shows below.
        CHECK(line.contains("args") && line.contains("success") && line.contains("errorCode"));
    }
    CHECK_EQ(lines[1]["args"]["request"]["s"].get<std::string>(), std::string("nordbank"));
    CHECK_EQ(lines[1]["args"]["clientInformation"]["clientName"].get<std::string>(),
             std::string("test-host"));
    CHECK_EQ(lines[2]["args"], json({{"tokenState", 0}, {"tokenTypes", json::array({70000002})}}));
    CHECK_EQ(lines[4]["args"]["instructions"]["invalidJson"].get<bool>(), true);
    CHECK_EQ(lines[4]["success"].get<bool>(), false);
    CHECK_EQ(lines[4]["errorCode"].get<int>(), 650001);
    CHECK(lines[0]["errorCode"].is_null());
    // The command prints the file unchanged, byte for byte. This has to come before the clearing
    // call, after which there is nothing left to compare.
    CHECK_EQ(sim({"journal"}).out, readText(home() / "journal.jsonl"));
    CHECK_EQ(sim({"journal", "--clear"}).status, 0);
    CHECK(journal().empty());
}

// engineMicros: the engine's own time in each call, from the entry point's start to its journal line. A
// scenario's latency lies inside it, and it is never more than the caller measured around the call.
ENGINE_TEST(engine_time_per_call)
{
    // Only getTokenList is slowed, by 50 ms, which is the 50000 microseconds expected of lines[1]
    // at the end.
    useScenario(json{{"policy", {{"latencyMillis", {{"getTokenList", 50}}}}}});
    Engine engine;
    std::vector<std::int64_t> around;
    // Appends one measurement per callable. The callable must make exactly one journaled call, or
    // around[i] no longer belongs to lines[i].
    auto timed = [&](auto call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        around.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count());
    };
    timed([&] { engine.open(); });
    timed([&] { engine.tokenList(0); });
    timed([&] { engine.close(); });
    const std::vector<json> lines = journal();
    CHECK_EQ(lines.size(), around.size());
    // Without this return, a journal of another length would make around[i] or lines[1] read past
    // the end.
    if (lines.size() != around.size())
        return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CHECK(lines[i]["engineMicros"].is_number_integer());
        // A missing member becomes -1 and so fails the lower bound below.
        const std::int64_t inside = lines[i].value("engineMicros", std::int64_t{-1});
        CHECK(inside >= 0 && inside <= around[i]);
    }
    CHECK(lines[1].value("engineMicros", std::int64_t{0}) >= 50000);
}

ENGINE_TEST(secrets_are_masked)
{
    Engine engine;
    sim({"insert-usb", "--type", "20000001", "--id", "MASK1", "--pin", "424242", "--puk", "51515151"});
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "PIN-SECRET-1");
    // A transfer: the service's texts come back with the answer, as the client sends them.
    engine.open();
    const json transfer = engine.initRequest(requestLink("nordbank", "", "transfer"));
    CHECK_OK(engine.call("processRequest", instructions(transfer["transactionData"]["dataFields"],
                                                        pinInput("PIN-SECRET-1"), 70000002, id)));
    engine.close();
    engine.open();
    // Client information with a proxy password.
    const json info{{"clientName", "h"}, {"proxy", "alice:PROXY-SECRET@proxy.example:3128"}, {"noproxy", ""}};
    json init = engine.call(
        "initRequest", Engine::linkParameter(requestLink("nordbank", "registerWithSecrets")), info.dump());
    const json fields = fill(init["transactionData"]["dataFields"], {{"activationCode", "246810"}});
    engine.call("processRequest",
                instructions(fields, pinInput("PIN-SECRET-2"), 70000002, engine.newKeyId(70000002)));
    engine.close();
    CHECK_OK(authenticate(engine, "nordbank", 70000002, id, pinInput("PIN-SECRET-1")));
    CHECK_OK(changePin(engine, 70000002, id, "PIN-SECRET-1", "PIN-SECRET-3"));
    engine.call(
        "callOperation",
        json{{"operation", "TO_RESETPIN"},
             {"tokenType", 20000001},
             {"tokenId", "MASK1"},
             {"dataFields",
              json::array({json{{"type", "_password_"}, {"name", "newPin"}, {"value", "PIN-SECRET-4"}},
                           json{{"type", "_password_"}, {"name", "puk"}, {"value", "51515151"}}})}});
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    CHECK_OK(authenticate(engine, "nordbank", 10000001, "username-password", credentials));
    const std::string log = engine.text("getLog", nullptr, nullptr, 0);
    engine.close();

    const std::string journalText = readText(home() / "journal.jsonl");
    std::string stateText = readText(home() / "state.json");
    for (const auto &entry : std::filesystem::directory_iterator(home() / "devices"))
        if (entry.is_regular_file())
            stateText += readText(entry.path());
    const std::string logFile = readText(home() / "engine.log");
    // Digits-only secrets could turn up inside time stamps or identifiers: look for them as whole JSON texts.
    for (const std::string secret :
         {"PIN-SECRET-1", "PIN-SECRET-2", "PIN-SECRET-3", "PIN-SECRET-4", "\"51515151\"", "\"246810\"",
          "PROXY-SECRET", "demo1234", "\"424242\""}) {
        for (const auto &[name, text] : std::map<std::string, std::string>{
                 {"journal", journalText}, {"getLog", log}, {"engine.log", logFile}, {"state", stateText}})
            if (contains(text, secret))
                reportFailure(__FILE__, __LINE__, name + " shows " + secret);
    }
    // The values of data fields, typed by the user or sent by the service, are in the journal neither.
    for (const std::string value :
         {"\"value\":\"demo\"", "max.m", "max@example.org", "demo.user", "Hanseatic Energy GmbH",
          "DE89 3704 0044 0532 0130 00", "1250.00", "Invoice 2024-0815", "Confirm transfer",
          "Please check the details carefully", "https://www.nordbank.example/privacy", "alice"})
        if (contains(journalText, value))
            reportFailure(__FILE__, __LINE__, "journal shows " + value);
    CHECK(contains(stateText, "$argon2id$"));
    CHECK(contains(journalText, "\"value\":\"***\""));
    CHECK(contains(journalText, "\"proxy\":\"***@proxy.example:3128\""));
    // What the client would log stays readable for tests.
    CHECK(contains(journalText, "\"name\":\"username\""));
    CHECK(contains(journalText, "\"operation\":\"TO_RESETPIN\""));
    CHECK(contains(journalText, id));
}

ENGINE_TEST(long_values_are_summarized)
{
    Engine engine;
    engine.open();
    const json init = engine.initRequest(requestLink("nordbank", "addToken"));
    // The upload is JSON serialized into a string, so the long value sits one level inside the
    // field's own value.
    const std::string upload = json{{"contentType", "pdf"}, {"value", std::string(4000, 'A')}}.dump();
    engine.call("processRequest",
                instructions(fill(init["transactionData"]["dataFields"], {{"idDocument", upload}}),
                             pinInput("12345678"), 70000002, engine.newKeyId(70000002)));
    engine.close();
    const std::vector<json> lines = journal();
    // closeApi writes the last line, so processRequest is the one before it. Counting from the end
    // holds however many lines come earlier.
    const json &process = lines[lines.size() - 2];
    CHECK_EQ(process["call"].get<std::string>(), std::string("processRequest"));
    // The shortened field must still be JSON, or this parse throws. The short contentType is kept
    // as it came, and the 4000 characters become a note of their number.
    const json uploaded = json::parse(process["args"]["userInput"][2]["value"].get<std::string>());
    CHECK_EQ(uploaded["contentType"].get<std::string>(), std::string("pdf"));
    CHECK_EQ(uploaded["value"].get<std::string>(), std::string("[4000 characters]"));
}

// Every argument that can carry a value the client would not log, each with what must not show in the
// clear and what stays readable; the line keeps its call, process and outcome.
ENGINE_TEST(values_never_in_the_clear)
{
    struct Case
    {
        std::string name;
        std::string entry;
        std::vector<std::string> arguments;
        std::vector<std::string> hidden;
        std::vector<std::string> kept;
    };
    const json key{{"tokenId", "KEY-1"}, {"tokenType", 70000002}, {"tokenName", "Test key"}};
    auto process = [&](const json &userInput, const json &tokenInput) {
        return json{{"userInput", userInput}, {"tokenInput", tokenInput}, {"selectedToken", key}}.dump();
    };
    auto oneField = [](const std::string &type, const json &value) {
        return json::array({json{{"type", type},
                                 {"name", "f"},
                                 {"label", "LABEL-OF-" + type},
                                 {"tooltip", "TOOLTIP-OF-" + type},
                                 {"readOnly", true},
                                 {"optional", false},
                                 {"maxLength", 40},
                                 {"value", value}}});
    };
    auto withProxy = [](const std::string &proxy) {
        return json{{"clientName", "test-host"}, {"proxy", proxy}, {"noproxy", "localhost"}}.dump();
    };
    const std::string credentialsLink =
        trimmed(sim({"request", "--service", "nordbank", "--use-case", "authenticate", "--host",
                     "BASE-USER:BASE-SECRET@login.nordbank.example"})
                    .out);
    const std::string credentialsParameter = Engine::linkParameter(credentialsLink);

    std::vector<Case> cases;
    for (const std::string type : {"_text_", "_password_", "_numeric_", "_date_", "_textarea_", "_hidden_",
                                   "_meta_", "_image_", "_link_", "_header_", "_fixedtext_"})
        cases.push_back({"a " + type + " field sent back",
                         "processRequest",
                         {process(oneField(type, "VALUE-OF-" + type), json::array())},
                         {"VALUE-OF-" + type, "LABEL-OF-" + type, "TOOLTIP-OF-" + type},
                         {"{\"type\":\"" + type +
                          "\",\"name\":\"f\",\"label\":\"***\",\"tooltip\":\"***\",\"readOnly\":true,"
                          "\"optional\":false,\"maxLength\":40,\"value\":\"***\"}"}});
    cases.push_back(
        {"the typed user name and password",
         "processRequest",
         {process(
             json::array(),
             json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "TYPED-USER"}},
                          json{{"type", "_password_"}, {"name", "password"}, {"value", "TYPED-PASSWORD"}}}))},
         {"TYPED-USER", "TYPED-PASSWORD"},
         {"\"name\":\"username\",\"value\":\"***\"", "\"tokenName\":\"Test key\""}});
    cases.push_back({"an empty value stays empty",
                     "processRequest",
                     {process(oneField("_text_", ""), pinInput("PIN-IN-TOKEN-INPUT"))},
                     {"PIN-IN-TOKEN-INPUT"},
                     {"\"value\":\"\"", "\"value\":\"***\""}});
    cases.push_back({"a value that is no text",
                     "processRequest",
                     {process(oneField("_numeric_", 97531864), json::array())},
                     {"97531864"},
                     {"\"value\":\"***\""}});
    cases.push_back({"an upload keeps its content type and length",
                     "processRequest",
                     {process(oneField("upload", json{{"contentType", "pdf"},
                                                      {"value", "VVBMT0FELUNPTlRFTlQ="},
                                                      {"fileName", "UPLOAD-NAME"}}
                                                     .dump()),
                              json::array())},
                     {"VVBMT0FELUNPTlRFTlQ", "UPLOAD-NAME"},
                     {R"(\"contentType\":\"pdf\")", "[20 characters]"}});
    cases.push_back({"an upload that is no upload",
                     "processRequest",
                     {process(oneField("upload", "NOT-AN-UPLOAD"), json::array())},
                     {"NOT-AN-UPLOAD"},
                     {"\"value\":\"***\""}});
    cases.push_back({"a field list that is no list",
                     "processRequest",
                     {json{{"userInput", {{"type", "_text_"}, {"value", "NOT-A-LIST"}}},
                           {"tokenInput", "PIN-AS-TEXT"},
                           {"selectedToken", key}}
                          .dump()},
                     {"NOT-A-LIST", "PIN-AS-TEXT"},
                     {"\"userInput\":\"***\""}});
    cases.push_back({"an item that is no field",
                     "processRequest",
                     {process(json::array({"LOOSE-ITEM", 24681357, nullptr}), json::array())},
                     {"LOOSE-ITEM", "24681357"},
                     {"\"userInput\":[\"***\",\"***\",null]"}});
    cases.push_back(
        {"a new PIN and a PUK of any kind",
         "callOperation",
         {json{{"operation", "TO_RESETPIN"},
               {"tokenType", 20000001},
               {"tokenId", "USB-1"},
               {"dataFields",
                json::array({json{{"type", "_password_"}, {"name", "newPin"}, {"value", "NEW-PIN"}},
                             json{{"type", "_numeric_"}, {"name", "puk"}, {"value", "86420864"}}})}}
              .dump()},
         {"NEW-PIN", "86420864"},
         {"\"operation\":\"TO_RESETPIN\"", "\"tokenId\":\"USB-1\"", "\"name\":\"puk\",\"value\":\"***\""}});
    cases.push_back({"proxy credentials",
                     "initRequest",
                     {Engine::linkParameter(requestLink("nordbank", "authenticate")),
                      withProxy("PROXY-USER:PROXY-P@SS@proxy.example:3128")},
                     {"PROXY-USER", "PROXY-P"},
                     {"\"proxy\":\"***@proxy.example:3128\"", "\"noproxy\":\"localhost\""}});
    cases.push_back({"user information in the proxy's address",
                     "initRequest",
                     {Engine::linkParameter(requestLink("nordbank", "authenticate")),
                      withProxy("http://ADDRESS-USER:ADDRESS-SECRET@proxy.example:3128")},
                     {"ADDRESS-USER", "ADDRESS-SECRET"},
                     {"\"proxy\":\"***@proxy.example:3128\""}});
    cases.push_back({"user information in the request's base address",
                     "initRequest",
                     {credentialsParameter, Engine::clientInformation().dump()},
                     {"BASE-USER", "BASE-SECRET", credentialsParameter},
                     {"\"b\":\"https://***@login.nordbank.example\"", "\"s\":\"nordbank\"",
                      "\"param\":\"[" + std::to_string(credentialsParameter.size()) + " characters]\""}});
    cases.push_back({"the whole link with user information in its base address",
                     "initRequest",
                     {credentialsLink, Engine::clientInformation().dump()},
                     {"BASE-USER", "BASE-SECRET", credentialsParameter},
                     {"\"b\":\"https://***@login.nordbank.example\""}});
    cases.push_back(
        {"user information in a web address of any argument",
         "getTokenDataFields",
         {json{{"operation", "TO_PREPAREUSAGE"},
               {"tokenType", 70000002},
               {"tokenId", "see ftp://ID-USER:ID-SECRET@files.example/x and https://ID-USER2@b.example"}}
              .dump()},
         {"ID-USER", "ID-SECRET"},
         {"see ftp://***@files.example/x and https://***@b.example"}});

    Engine engine;
    CHECK_OK(engine.open());
    for (const Case &c : cases) {
        const std::string &first = c.arguments[0];
        const json answer = c.arguments.size() == 1 ? engine.call(c.entry.c_str(), first)
                                                    : engine.call(c.entry.c_str(), first, c.arguments[1]);
        const std::vector<json> lines = journal();
        const json line = lines.empty() ? json::object() : lines.back();
        const std::string text = line.dump();
        const json errorCode =
            answer.contains("error") ? answer["error"].value("errorCode", json(nullptr)) : json(nullptr);
        if (line.value("call", std::string()) != c.entry ||
            line.value("pid", 0L) != static_cast<long>(getpid()) ||
            line.value("success", json(nullptr)) != answer.value("success", json(nullptr)) ||
            line.value("errorCode", json(nullptr)) != errorCode)
            reportFailure(__FILE__, __LINE__, c.name + ": the line lost its call's record: " + text);
        for (const std::string &value : c.hidden)
            if (contains(text, value))
                reportFailure(__FILE__, __LINE__, c.name + ": the journal shows " + value + " in " + text);
        for (const std::string &value : c.kept)
            if (!contains(text, value))
                reportFailure(__FILE__, __LINE__, c.name + ": the journal lacks " + value + " in " + text);
    }
    engine.close();
}

// Once the journal would hold more than the limit, as many whole oldest lines go as needed; a line that
// alone would be longer keeps its call's record without its arguments.
ENGINE_TEST(journal_keeps_to_its_limit)
{
    struct Case
    {
        const char *name;
        std::size_t earlierBytes;
        std::size_t argumentBytes; // of a token name, which the journal keeps as it came
    };
    const Case cases[] = {
        {"an empty journal", 0, 0},
        {"just below the limit", kJournalLimit - 10, 0},
        {"far beyond the limit (left by an earlier version)", 3 * kJournalLimit, 0},
        {"a call whose line alone is longer", kJournalLimit / 2, kJournalLimit + 1000},
    };
    Engine engine;
    for (const Case &c : cases) {
        currentTest() = std::string("journal_keeps_to_its_limit: ") + c.name;
        std::filesystem::remove(journalFile());
        if (c.earlierBytes > 0)
            writeEarlierLines(c.earlierBytes);
        const json instructions{{"userInput", json::array()},
                                {"tokenInput", json::array()},
                                {"selectedToken", {{"tokenName", std::string(c.argumentBytes, 'n')}}}};
        engine.call("processRequest", instructions);
        engine.call("getTokenList", json{{"tokenState", 0}});
        const std::vector<json> later = checkKeptToTheLimit(__FILE__, __LINE__);
        CHECK_EQ(later.size(), std::size_t(2));
        if (later.size() != 2)
            continue;
        CHECK_EQ(later[0]["call"], json("processRequest"));
        CHECK(later[0]["errorCode"].is_number_integer());
        CHECK_EQ(later[1]["call"], json("getTokenList"));
        CHECK_EQ(later[1]["args"], json({{"tokenState", 0}}));
        if (c.argumentBytes > kJournalLimit)
            CHECK_EQ(later[0]["args"]["omitted"], json(true));
        else
            CHECK(later[0]["args"].contains("selectedToken"));
        // Beyond the limit the journal stays filled up to it, less than one line short.
        if (c.earlierBytes + 2000 > kJournalLimit)
            CHECK(readText(journalFile()).size() > kJournalLimit - 2000);
    }
}

// Several processes calling at once: the journal stays within its limit and loses only its oldest lines;
// of each process the newest calls are all kept, in order.
ENGINE_TEST(journal_limit_with_several_processes)
{
    constexpr int kProcesses = 4;
    constexpr int kCalls = 15;
    writeEarlierLines(kJournalLimit - 8000);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            Engine engine;
            for (int i = 0; i < kCalls; ++i)
                engine.call("getTokenList", json{{"tokenState", 0},
                                                 {"serverId", std::to_string(p) + "-" + std::to_string(i)}});
            _exit(0);
        }
        CHECK(pid > 0);
        if (pid > 0)
            children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        CHECK_EQ(waitpid(pid, &status, 0), pid);
        CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<json> later = checkKeptToTheLimit(__FILE__, __LINE__);
    CHECK(readText(journalFile()).size() > kJournalLimit - 2000);
    std::map<std::string, std::vector<int>> calls;
    for (const json &line : later) {
        const std::string tag = line["args"].value("serverId", std::string("?"));
        calls[tag.substr(0, tag.find('-'))].push_back(std::stoi(tag.substr(tag.find('-') + 1)));
    }
    CHECK_EQ(calls.size(), std::size_t(kProcesses));
    for (const auto &[process, numbers] : calls) {
        std::vector<int> newest;
        for (int i = kCalls - static_cast<int>(numbers.size()); i < kCalls; ++i)
            newest.push_back(i);
        if (numbers != newest)
            reportFailure(__FILE__, __LINE__,
                          "process " + process + " kept the calls " + json(numbers).dump());
    }
}

int main()
{
    return runAll();
}
