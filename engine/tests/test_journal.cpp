// The journal: one JSON line per call with its arguments, secrets masked, a monotonic time stamp and
// the engine's own time in the call; the engine's log and state hold no secrets either.
#include "engine_test.h"

#include <chrono>

using namespace enginetest;

namespace {

// An empty part counts as found, since find then returns 0, so a caller has to pass a real text
// for the answer to mean anything.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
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
    // The PIN and PUK of this virtual device are digits only, so the search below looks for them
    // with their quotes.
    sim({"insert-usb", "--type", "20000001", "--id", "MASK1", "--pin", "424242", "--puk", "51515151"});
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "PIN-SECRET-1");
    engine.open();
    // Client information with a proxy password.
    const json info{{"clientName", "h"}, {"proxy", "alice:PROXY-SECRET@proxy.example:3128"}, {"noproxy", ""}};
    // The client information is passed as text here instead of through the initRequest helper, so
    // that the proxy password reaches the engine and its journal.
    json init = engine.call(
        "initRequest", Engine::linkParameter(requestLink("nordbank", "registerWithSecrets")), info.dump());
    const json fields = fill(init["transactionData"]["dataFields"], {{"activationCode", "246810"}});
    engine.call("processRequest",
                instructions(fields, pinInput("PIN-SECRET-2"), 70000002, engine.newKeyId(70000002)));
    engine.close();
    CHECK_OK(authenticate(engine, "nordbank", 70000002, id, pinInput("PIN-SECRET-1")));
    // Both the old and the new PIN travel in this call, so either could leak from it.
    CHECK_OK(changePin(engine, 70000002, id, "PIN-SECRET-1", "PIN-SECRET-3"));
    // The answer is not looked at. The call is here because its arguments carry a new PIN and the
    // PUK as _password_ fields.
    engine.call(
        "callOperation",
        json{{"operation", "TO_RESETPIN"},
             {"tokenType", 20000001},
             {"tokenId", "MASK1"},
             {"dataFields",
              json::array({json{{"type", "_password_"}, {"name", "newPin"}, {"value", "PIN-SECRET-4"}},
                           json{{"type", "_password_"}, {"name", "puk"}, {"value", "51515151"}}})}});
    // The two fields differ in type: the _text_ value "demo" must stay readable in the journal,
    // while the _password_ value must not appear.
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    CHECK_OK(authenticate(engine, "nordbank", 10000001, "username-password", credentials));
    const std::string log = engine.text("getLog", nullptr, nullptr, 0);
    engine.close();

    const std::string journalText = readText(home() / "journal.jsonl");
    // The state is spread over state.json and the files directly under devices. Joining them lets
    // one search cover them all.
    std::string stateText = readText(home() / "state.json");
    for (const auto &entry : std::filesystem::directory_iterator(home() / "devices"))
        if (entry.is_regular_file())
            stateText += readText(entry.path());
    const std::string logFile = readText(home() / "engine.log");
    // Digits-only secrets could turn up inside time stamps or identifiers: look for them as whole JSON texts.
    for (const std::string secret :
         {"PIN-SECRET-1", "PIN-SECRET-2", "PIN-SECRET-3", "PIN-SECRET-4", "\"51515151\"", "\"246810\"",
          "PROXY-SECRET", "demo1234", "\"424242\""}) {
        // Nine secrets are looked for in four texts, 36 searches in all, and each hit names the
        // text and the secret.
        for (const auto &[name, text] : std::map<std::string, std::string>{
                 {"journal", journalText}, {"getLog", log}, {"engine.log", logFile}, {"state", stateText}})
            if (contains(text, secret))
                reportFailure(__FILE__, __LINE__, name + " shows " + secret);
    }
    // These positive checks show that the searched texts have content: a PIN was stored as an
    // Argon2id hash and a masked value was written. Empty files would pass the search above.
    CHECK(contains(stateText, "$argon2id$"));
    CHECK(contains(journalText, "\"value\":\"***\""));
    // Only the password part of the proxy is replaced; the user, host and port remain.
    CHECK(contains(journalText, "alice:***@proxy.example:3128"));
    // What is not secret stays readable for tests.
    CHECK(contains(journalText, "\"value\":\"demo\""));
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

int main()
{
    return runAll();
}
