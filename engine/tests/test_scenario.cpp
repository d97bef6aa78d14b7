// Scenario files: more services and transactions, injected engine errors and answers.
#include "engine_test.h"

#include <set>

using namespace enginetest;

// One engine session meets five error entries, so each call below must hit its own entry and leave
// the others alone. Calls that an entry's filter does not fit are mixed in, to show that they
// still reach the engine.
ENGINE_TEST(injected_errors_at_each_entry_point)
{
    // An entry applies at the entry point in "at", narrowed by "service", "operation" or
    // "tokenState" where given. "times" limits how often it applies; the entries without it go on
    // applying, which the repeated getTokenList calls below rely on.
    useScenario(json{
        {"errors",
         json::array({
             json{
                 {"at", "initRequest"}, {"service", "civitas"}, {"code", 630000}, {"message", "Server down"}},
             json{{"at", "processRequest"},
                  {"code", 640004},
                  {"parameters", {{"remainingRetries", 2}}},
                  {"times", 1}},
             json{{"at", "cancelRequest"}, {"code", 611031}},
             json{{"at", "callOperation"}, {"operation", "TO_CHANGEPIN"}, {"code", 640006}},
             json{{"at", "getTokenList"},
                  {"tokenState", 1},
                  {"code", 640014},
                  {"parameters", {{"reason", "secure element"}}}},
         })}});
    Engine engine;
    engine.open();
    json answer = engine.initRequest(requestLink("civitas", "authenticate"));
    CHECK_ERROR(answer, 630000);
    CHECK_EQ(answer["error"]["errorMessage"].get<std::string>(), std::string("Server down"));
    // The civitas entry gives no "parameters", yet the answer must still hold an object there, so
    // a client can read it without a check for null.
    CHECK(answer["error"]["parameters"].is_object());
    // Same entry point, other service: the entry is limited to civitas, so nordbank gets a real
    // transaction, which the processRequest calls below need.
    const json init = engine.initRequest(requestLink("nordbank", "authenticate"));
    CHECK_OK(init);
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    // The injected answer must leave the open transaction untouched, because the same data fields
    // and credentials are sent again below and have to succeed.
    answer = engine.call("processRequest", instructions(init["transactionData"]["dataFields"], credentials,
                                                        10000001, "username-password"));
    CHECK_ERROR(answer, 640004);
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 2);
    // "times": 1 — the second try reaches the engine.
    CHECK_OK(engine.call("processRequest", instructions(init["transactionData"]["dataFields"], credentials,
                                                        10000001, "username-password")));
    CHECK_ERROR(engine.call("cancelRequest"), 611031);
    CHECK_ERROR(engine.tokenList(1), 640014);
    CHECK_EQ(engine.tokenList(1)["error"]["parameters"]["reason"].get<std::string>(),
             std::string("secure element"));
    // The entry asks for token state 1, so a list for state 0 is answered normally.
    CHECK_OK(engine.tokenList(0));
    // Only TO_CHANGEPIN is injected at callOperation. The TO_DELETETOKEN call that follows passes
    // the same entry point and gets 640001, a code no entry contains, so it comes from the engine
    // itself.
    CHECK_ERROR(changePin(engine, 70000002, "x", "1", "2"), 640006);
    CHECK_ERROR(engine.call("callOperation",
                            json{{"operation", "TO_DELETETOKEN"}, {"tokenType", 70000002}, {"tokenId", "x"}}),
                640001);
    // The journal marks injected answers.
    int injected = 0;
    // Lines without an "injected" member count as not injected.
    for (const auto &line : journal())
        if (line.value("injected", false))
            ++injected;
    // One each for initRequest, processRequest, cancelRequest and TO_CHANGEPIN, plus two for the
    // two calls of tokenList(1), makes 6. Adding or removing a call above that meets an entry
    // changes this number.
    CHECK_EQ(injected, 6);
    engine.close();
}

ENGINE_TEST(skip_times_raw_answers_and_missing_error_objects)
{
    // With "skip" 1 and "times" 2, call 1 passes, calls 2 and 3 fail and call 4 passes again. The
    // other three entries show the remaining forms: "raw" text, no answer at all, and a complete
    // "answer" object.
    useScenario(json{
        {"errors",
         json::array({
             json{{"at", "getTokenList"}, {"skip", 1}, {"times", 2}, {"code", 640000}},
             json{{"at", "getEncodedConfig"}, {"raw", "this is not json"}},
             json{{"at", "getOssLicenses"}},
             json{{"at", "getTokenDataFields"},
                  {"answer",
                   {{"success", true}, {"tokenDataFieldList", json::array({json{{"type", "_password_"}}})}}}},
         })}});
    Engine engine;
    engine.open();
    CHECK_OK(engine.tokenList(0));
    CHECK_ERROR(engine.tokenList(0), 640000);
    CHECK_ERROR(engine.tokenList(0), 640000);
    CHECK_OK(engine.tokenList(0));
    // Read as text, since the raw answer is not JSON and must arrive unchanged.
    CHECK_EQ(engine.text("getEncodedConfig", nullptr, nullptr, 0), std::string("this is not json"));
    // An entry with nothing but "at" gives a failure without an "error" object, a case clients
    // have to survive.
    CHECK_EQ(engine.call("getOssLicenses"), json({{"success", false}}));
    // The scenario's answer replaces the engine's own, so the token "x" need not exist.
    CHECK_EQ(engine
                 .call("getTokenDataFields", json{{"operation", "TO_PREPAREUSAGE"},
                                                  {"tokenId", "x"},
                                                  {"tokenType", 10000002}})["tokenDataFieldList"]
                 .size(),
             std::size_t{1});
    // The counters live in the state: a reset starts them again.
    sim({"reset"});
    engine.open();
    // Calls 5 and 6 of the old count would both pass, as its failures ended with call 3. Passing
    // and then failing shows that the count began again at 1.
    CHECK_OK(engine.tokenList(0));
    CHECK_ERROR(engine.tokenList(0), 640000);
    engine.close();
}

ENGINE_TEST(scenario_services_and_transactions)
{
    // "acme" is defined in full, with its own account and transaction. "bare" takes over nordbank
    // and changes parts of it; a null there removes the inherited value, as the missing name shows
    // below. The separate "transactions" list adds to a service that already exists, and
    // "provisioned" names what is configured from the start.
    useScenario(json{
        {"services",
         json::array({
             json{
                 {"id", "acme"},
                 {"name", "ACME Shop"},
                 {"host", "shop.acme.example"},
                 {"customization",
                  {{"lumex.baseColor", "#AA3300"},
                   {"lumex.verticalBackground", "@civitas-portrait-light.png"},
                   {"lumex.horizontalBackground", "@civitas-landscape-light.png"},
                   {"passwordMinimumLength", "5"}}},
                 {"accounts", json::array({json{{"user", "anna"}, {"password", "anna-pw"}}})},
                 {"transactions",
                  json::array({json{
                      {"name", "pay"},
                      {"useCase", "authorize"},
                      {"dataFields",
                       json::array(
                           {json{{"type", "_text_"}, {"name", "sum"}, {"label", "Sum"}, {"value", "9.99"}}})},
                      {"allowedTokenTypes", json::array({10000001})},
                      {"resultDataFields",
                       json::array({json{{"type", "_fixedtext_"},
                                         {"label", "Paid at {service} as {accountId}"}}})}}})}},
             json{{"id", "bare"},
                  {"extends", "nordbank"},
                  {"name", nullptr},
                  {"host", "bare.example"},
                  {"customization", {{"lumex.verticalBackgroundDark", nullptr}}},
                  {"clientCustomization", "bHVtZXguYmFzZUNvbG9yPSMwMDAwMDA="}},
         })},
        {"transactions",
         json::array(
             {json{{"service", "nordbank"},
                   {"name", "quick"},
                   {"useCase", "authenticate"},
                   {"default", true},
                   {"dataFields", json::array({json{{"type", "_header_"}, {"label", "Quick login"}}})},
                   {"validForSeconds", 3600}}})},
        {"provisioned", json::array({"acme"})},
    });
    Engine engine;
    // The services command prints the id, a tab and the name. It runs before the engine is opened
    // and needs only the scenario.
    const std::string services = sim({"services"}).out;
    CHECK(services.find("acme\tACME Shop\n") != std::string::npos);
    CHECK(services.find("bare\t(no name") != std::string::npos);
    engine.open();
    // Provisioned by the scenario: in the configuration before any request.
    json config = engine.call("getEncodedConfig")["data"]["server"];
    CHECK(config.contains("acme"));
    CHECK_EQ(config["acme"]["name"].get<std::string>(), std::string("ACME Shop"));
    json init = engine.initRequest(requestLink("acme", "authorize"));
    CHECK_OK(init);
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "anna"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "anna-pw"}}});
    // The login is the account declared under "accounts" for acme, and 10000001 is the one token
    // type that "pay" allows.
    json answer = engine.call("processRequest", instructions(init["transactionData"]["dataFields"],
                                                             credentials, 10000001, "username-password"));
    CHECK_OK(answer);
    // The placeholders in "resultDataFields" are filled when the request is processed: {service}
    // becomes the service's name, not its id "acme", and {accountId} the user who logged in.
    CHECK_EQ(answer["transactionData"]["dataFields"][0]["label"].get<std::string>(),
             std::string("Paid at ACME Shop as anna"));
    // The extended service keeps Nordbank's transactions; its raw customization is passed as it is.
    init = engine.initRequest(requestLink("bare", "register"));
    CHECK_OK(init);
    // Read again because "bare" is not in the "provisioned" list; its entry is looked up only
    // after a request for it.
    config = engine.call("getEncodedConfig")["data"]["server"];
    CHECK(!config["bare"].contains("name"));
    CHECK_EQ(config["bare"]["clientCustomization"].get<std::string>(),
             std::string("bHVtZXguYmFzZUNvbG9yPSMwMDAwMDA="));
    // The default authentication of Nordbank is now the scenario's.
    CHECK_EQ(
        engine
            .initRequest(requestLink("nordbank", "authenticate"))["transactionData"]["dataFields"][0]["label"]
            .get<std::string>(),
        std::string("Quick login"));
    // An expired link: "c" far in the past.
    const std::string old =
        "eyJzIjoibm9yZGJhbmsiLCJ0IjoicXVpY2siLCJjIjoxMDAwMDAwMDAwfQ"; // {"s":"nordbank","t":"quick","c":1000000000}
    CHECK_ERROR(engine.call("initRequest", old, Engine::clientInformation().dump()), 610006);
    engine.close();
}

ENGINE_TEST(unreachable_host_and_invalid_scenarios)
{
    Engine engine;
    engine.open();
    // The link names a host of its own instead of nordbank's, and the engine reports that host as
    // a failed connection. The command's output is trimmed before it is used as a link.
    const Run run =
        sim({"request", "--service", "nordbank", "--use-case", "authenticate", "--host", "offline.invalid"});
    CHECK_ERROR(engine.initRequest(trimmed(run.out)), 630000);
    // Made while no invalid scenario is set, because the simulator command fails with one too, as
    // the status check below shows.
    const std::string good = requestLink("nordbank", "authenticate");
    // An id alone is not enough for a service that extends no other one. The engine is already
    // open, so the error also shows that a changed scenario is noticed at the next call.
    useScenario(json{{"services", json::array({json{{"id", "broken"}}})}});
    CHECK_ERROR(engine.initRequest(good), 650002);
    CHECK(sim({"services"}).status != 0);
    // An unknown entry point makes the whole scenario invalid, so even getTokenList, which the
    // entry does not name, fails.
    useScenario(json{{"errors", json::array({json{{"at", "nowhere"}}})}});
    CHECK_ERROR(engine.tokenList(0), 650002);
    setenv("TARVOSSA_SIM_SCENARIO", (scratch() / "missing.json").c_str(), 1);
    CHECK_ERROR(engine.call("getEncodedConfig"), 650002);
    // Without a scenario the same engine works again, with no new open: the error does not stick.
    useScenario(nullptr);
    CHECK_OK(engine.tokenList(0));
    engine.close();
}

ENGINE_TEST(policy_from_scenario)
{
    // Both values differ from what a plain run would need to prove: the retry count is checked
    // after one wrong PIN, the types through the list for state 1.
    useScenario(json{{"policy", {{"pinRetries", 5}, {"creatableTypes", json::array({80000001, 70000002})}}}});
    Engine engine;
    engine.open();
    const json offered = engine.tokenList(1)["tokenList"];
    CHECK_EQ(offered.size(), std::size_t{2});
    // The list keeps the scenario's order, not a numeric one: 80000001 comes before 70000002.
    CHECK_EQ(offered[0]["tokenType"].get<int>(), 80000001);
    engine.close();
    const std::string id = registerNewKey(engine, "tarvossa-portal", 70000002, "4711");
    // The key was registered with PIN 4711, so "0" is wrong and uses up one of the 5 tries,
    // leaving 4.
    CHECK_EQ(authenticate(engine, "tarvossa-portal", 70000002, id,
                          pinInput("0"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             4);
    engine.close();
}

ENGINE_TEST(example_scenarios_load)
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(ENGINE_SCENARIO_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        ++count;
        // Each file is loaded twice, by the command through its option and by the engine in this
        // process through the environment variable.
        const Run run = sim({"--scenario", entry.path().string(), "services"});
        CHECK_EQ(run.status, 0);
        setenv("TARVOSSA_SIM_SCENARIO", entry.path().c_str(), 1);
        Engine engine;
        CHECK_OK(engine.open());
        CHECK_OK(engine.call("getEncodedConfig"));
        engine.close();
    }
    // Keeps the loop from passing without having checked anything, for example when the directory
    // holds no JSON files.
    CHECK(count >= 3);
    // The odd fields of more-services.json reach the client as they are.
    setenv("TARVOSSA_SIM_SCENARIO",
           (std::filesystem::path(ENGINE_SCENARIO_DIR) / "more-services.json").c_str(), 1);
    Engine engine;
    engine.open();
    // The use case is left empty and the transaction is chosen by its name instead.
    const json init = engine.initRequest(requestLink("nordbank", "", "odd-fields"));
    CHECK_OK(init);
    CHECK_EQ(init["transactionData"]["allowedTokenTypes"][0].get<int>(), 12345);
    CHECK_EQ(init["transactionData"]["dataFields"].size(), std::size_t{4});
    engine.close();
}

// Random latency and failures: the seed makes them repeat; the calls that open the API never fail at
// random; a failure is an engine error or a text that is not JSON, marked as injected in the journal.
ENGINE_TEST(random_failures_and_latency_follow_the_seed)
{
    auto outcomes = [](std::uint64_t seed) {
        useScenario(json{
            {"policy", {{"randomFailureRate", 0.5}, {"randomLatencyMillis", 20}, {"randomSeed", seed}}}});
        sim({"journal", "--clear"});
        Engine engine;
        std::vector<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            CHECK_OK(engine.open());
            const json answer = engine.tokenList(0);
            seen.push_back(answer.contains("notJson")       ? "malformed"
                           : answer.value("success", false) ? "ok"
                                                            : answer["error"]["errorCode"].dump());
        }
        return seen;
    };
    const std::vector<std::string> first = outcomes(7);
    const std::vector<json> lines = journal();
    std::int64_t engineMicros = 0;
    std::set<std::string> kinds(first.begin(), first.end());
    for (const json &line : lines) {
        engineMicros += line.value("engineMicros", std::int64_t{0});
        const bool failed = line["success"] != true;
        CHECK_EQ(line.value("injected", false), failed);
        if (line["call"] == "getUnprovisionedApi")
            CHECK(!failed);
    }
    CHECK(kinds.count("ok") && kinds.count("malformed") && kinds.size() >= 4);
    // 120 calls of 0 to 20 ms each: about 1200 ms in all.
    CHECK(engineMicros >= 600000);
    CHECK(outcomes(8) != first);
    CHECK(outcomes(7) == first);
}

ENGINE_TEST(invalid_random_policy_values_are_refused)
{
    const json invalid[] = {
        {{"randomFailureRate", 1.5}},  {{"randomFailureRate", -0.1}},  {{"randomFailureRate", "often"}},
        {{"randomLatencyMillis", -1}}, {{"randomLatencyMillis", 2.5}}, {{"randomSeed", -3}},
        {{"randomSeed", "x"}},
    };
    Engine engine;
    for (const json &policy : invalid) {
        useScenario(json{{"policy", policy}});
        CHECK_ERROR(engine.open(), 650002);
    }
    useScenario(json{{"policy", {{"randomFailureRate", 0}, {"randomLatencyMillis", 0}, {"randomSeed", 0}}}});
    CHECK_OK(engine.open());
    CHECK_OK(engine.tokenList(0));
    engine.close();
}

int main()
{
    return runAll();
}
