// Every entry point answers; bad input gets an error answer with an engine code; the demo
// services' configuration and data fields are what the client's Parts expect.
#include "engine_test.h"

#include <set>
#include <thread>

using namespace enginetest;

namespace {

// Decodes standard Base64 and does not fail: characters outside the alphabet, such as '=' or line
// breaks, are skipped without adding bits. For "QQ==" the two values of 16 give 16 * 64 + 16 =
// 1040; 1040 >> 4 = 65 is 'A', and the 4 bits left over are dropped. The result may hold binary
// data such as images.
std::string decodeBase64(const std::string &text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const auto pos = alphabet.find(c);
        if (pos == std::string::npos)
            continue;
        buffer = (buffer << 6) | static_cast<unsigned>(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Decodes a service's clientCustomization and splits its "key = value" lines into a map. Lines
// without " = " are ignored, and a repeated key keeps its last value. The entry must hold the
// field as a string, or get() throws.
std::map<std::string, std::string> customization(const json &entry)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(decodeBase64(entry["clientCustomization"].get<std::string>()));
    for (std::string line; std::getline(in, line);) {
        // The first " = " divides the line, so a value may contain another one. In
        // "passwordMinimumLength = 8" it is found at 21; the key is the 21 characters before it
        // and the value starts at 24.
        const auto pos = line.find(" = ");
        if (pos != std::string::npos)
            lines[line.substr(0, pos)] = line.substr(pos + 3);
    }
    return lines;
}

// Compares the 8-byte PNG signature at the start and nothing more; the image itself is not
// decoded. rfind with position 0 can match at the start alone, so it serves as a prefix test. An
// empty string gives false.
bool isPng(const std::string &base64)
{
    return decodeBase64(base64).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

} // namespace

// Sends malformed input to the entry points and expects an error answer each time. The codes
// separate the causes: 650001 is text that does not parse as JSON, 600001 is a null pointer or
// JSON of the wrong shape or range. initRequest has codes of its own for its link parameter. Later
// steps depend on whether the API is open, so their order matters.
ENGINE_TEST(bad_input_gets_engine_errors)
{
    Engine engine;
    CHECK_OK(engine.open());
    CHECK_ERROR(engine.call("processRequest", std::string("not json")), 650001);
    CHECK_ERROR(engine.callNull("processRequest", 1), 600001);
    CHECK_ERROR(engine.call("processRequest", std::string("[1,2]")), 600001);
    CHECK_ERROR(engine.call("processRequest", json{{"userInput", "x"},
                                                   {"tokenInput", json::array()},
                                                   {"selectedToken", json::object()}}),
                600001);
    CHECK_ERROR(engine.call("getTokenList", std::string("{")), 650001);
    // The number must be a JSON number: "0" as a string is refused just like the unknown state 7
    // below.
    CHECK_ERROR(engine.call("getTokenList", json{{"tokenState", "0"}}), 600001);
    CHECK_ERROR(engine.call("getTokenList", json{{"tokenState", 7}}), 600001);
    CHECK_ERROR(engine.call("getTokenList", json{{"tokenState", 0}, {"tokenTypes", "all"}}), 600001);
    CHECK_ERROR(engine.callNull("getTokenList", 1), 600001);
    CHECK_ERROR(engine.call("getTokenDataFields",
                            json{{"operation", "TO_PREPAREUSAGE"}, {"tokenType", "x"}, {"tokenId", "1"}}),
                600001);
    // An unknown operation has its own code, 640010, apart from the 640001 of an unknown key in
    // the next check.
    CHECK_ERROR(engine.call("getTokenDataFields",
                            json{{"operation", "TO_FLY"}, {"tokenType", 70000002}, {"tokenId", "1"}}),
                640010);
    CHECK_ERROR(
        engine.call("getTokenDataFields",
                    json{{"operation", "TO_PREPAREUSAGE"}, {"tokenType", 70000002}, {"tokenId", "nope"}}),
        640001);
    // Empty text is not JSON either, so it counts as a parse error and not as a missing argument.
    CHECK_ERROR(engine.call("callOperation", std::string("")), 650001);
    CHECK_ERROR(engine.call("callOperation", json{{"operation", 5}}), 600001);
    CHECK_ERROR(
        engine.call("callOperation",
                    json{{"operation", "TO_DELETETOKEN"}, {"tokenType", 70000002}, {"tokenId", "nope"}}),
        640001);
    CHECK_ERROR(engine.call("getProvisionedApi", std::string("{not json")), 650001);
    CHECK_ERROR(engine.call("getProvisionedApi", std::string("42")), 600001);
    CHECK_ERROR(engine.callNull("getProvisionedApi", 1), 600001);
    // initRequest: empty, not Base64, not JSON inside, unknown service, unknown transaction, bad client
    // information.
    const std::string info = Engine::clientInformation().dump();
    // Opening an API that is already open succeeds.
    CHECK_OK(engine.open());
    CHECK_ERROR(engine.call("initRequest", std::string(""), info), 610001);
    CHECK_ERROR(engine.call("initRequest", std::string("%%%"), info), 610002);
    CHECK_ERROR(engine.call("initRequest", std::string("bm90IGpzb24"), info), 610002);      // "not json"
    CHECK_ERROR(engine.call("initRequest", std::string("eyJzIjoibm9uZSJ9"), info), 610002); // {"s":"none"}
    // The service is known here and the transaction is not, which gives 611014 instead of the
    // 610002 of an unknown service.
    CHECK_ERROR(engine.call("initRequest", std::string("eyJzIjoibm9yZGJhbmsiLCJ0Ijoibm9uZSJ9"), info),
                611014);
    // The link parameter is valid in this check and the next, so the error can come from the
    // client information alone. It follows the same split: unparsable text gives 650001, an array
    // 600001.
    CHECK_ERROR(engine.call("initRequest", Engine::linkParameter(requestLink("nordbank", "authenticate")),
                            std::string("nope")),
                650001);
    CHECK_ERROR(engine.call("initRequest", Engine::linkParameter(requestLink("nordbank", "authenticate")),
                            std::string("[]")),
                600001);
    // A null link parameter gives the same code as an empty one, although the client information
    // is null as well.
    const std::string initNull = engine.text("initRequest", nullptr, nullptr, 2);
    CHECK(json::parse(initNull)["error"]["errorCode"] == 610001);
    // The request without an open API.
    CHECK_OK(engine.close());
    // The link is a good one, so 650002 reports nothing but the closed API.
    CHECK_ERROR(engine.initRequest(requestLink("nordbank", "authenticate")), 650002);
    CHECK_ERROR(engine.tokenList(0), 650002);
    CHECK_ERROR(engine.call("processRequest", instructions(json::array(), json::array(), 10000001, "x")),
                650002);
    // Without a request.
    CHECK_OK(engine.open());
    // The same call as before the open, now with 611008: the API is open, but no request has been
    // started.
    CHECK_ERROR(engine.call("processRequest", instructions(json::array(), json::array(), 10000001, "x")),
                611008);
    // Cancelling with no request pending is not an error, and neither is closing twice.
    CHECK_OK(engine.call("cancelRequest"));
    CHECK_OK(engine.close());
    CHECK_OK(engine.close());
    // A state directory that cannot be made.
    const std::string saved = home().string();
    // /dev/null is not a directory, so nothing can be created beneath it, whatever rights the test
    // runs with.
    setenv("TARVOSSA_SIM_HOME", "/dev/null/sim", 1);
    CHECK_ERROR(engine.open(), 640005);
    // The environment belongs to the whole process; without this line the tests that run later
    // would use the unusable directory too. The open that follows shows that the failed one left
    // the engine usable.
    setenv("TARVOSSA_SIM_HOME", saved.c_str(), 1);
    CHECK_OK(engine.open());
    engine.close();
}

// The link's parameter may reach initRequest in several forms. A new request is accepted each time
// although the one before it was neither answered nor cancelled.
ENGINE_TEST(request_link_parameter_forms_are_accepted)
{
    Engine engine;
    engine.open();
    const std::string l = requestLink("nordbank", "authenticate");
    const std::string p = Engine::linkParameter(l);
    CHECK_OK(engine.call("initRequest", p, Engine::clientInformation().dump()));
    CHECK_OK(engine.call("initRequest", l, Engine::clientInformation().dump())); // the whole link
    // Standard alphabet with padding, percent-escaped, and blanks for '+' all decode.
    const std::string plain = R"({"s":"nordbank","r":{"b":"https://login.nordbank.example"},"t":"login"})";
    // The trailing %3D is an escaped '=', so the text has to be unescaped before the padding can
    // be recognised.
    CHECK_OK(engine.call("initRequest",
                         std::string("eyJzIjoibm9yZGJhbmsiLCJyIjp7ImIiOiJodHRwczovL2xvZ2luLm5vcmRiYW5rLmV4YW1"
                                     "wbGUifSwidCI6ImxvZ2luIn0%3D"),
                         Engine::clientInformation().dump()));
    (void)plain;
    const json answer = engine.initRequest(l);
    CHECK_EQ(answer["senderId"].get<std::string>(), std::string("login.nordbank.example"));
    CHECK_EQ(answer["transactionData"]["useCase"].get<std::string>(), std::string("authenticate"));
    engine.close();
}

ENGINE_TEST(encoded_config_holds_provisioned_services)
{
    Engine engine;
    engine.open();
    json config = engine.call("getEncodedConfig");
    CHECK_OK(config);
    CHECK(config["data"]["server"].is_object() && config["data"]["server"].empty());
    for (const char *service : {"nordbank", "civitas", "tarvossa-portal"})
        CHECK_OK(engine.initRequest(requestLink(service, "authenticate")));
    config = engine.call("getEncodedConfig");
    const json &server = config["data"]["server"];
    CHECK_EQ(server.size(), std::size_t{3});

    const json &nordbank = server["nordbank"];
    CHECK_EQ(nordbank["name"].get<std::string>(), std::string("Nordbank Online"));
    CHECK(nordbank["currentClientVersion"].get<std::string>().find("windows=") == 0);
    auto lines = customization(nordbank);
    CHECK_EQ(lines["lumex.baseColor"], std::string("#0277A6"));
    CHECK_EQ(lines["lumex.baseColorDark"], std::string("#4FC3F7"));
    for (const char *key : {"lumex.verticalBackground", "lumex.horizontalBackground",
                            "lumex.verticalBackgroundDark", "lumex.horizontalBackgroundDark"})
        CHECK(isPng(lines[key]));
    CHECK_EQ(lines["passwordMinimumLength"], std::string("8"));
    for (const char *key : {"support.text", "support.mail", "support.hotline", "support.faq"})
        CHECK(!lines[key].empty());

    const json &civitas = server["civitas"];
    CHECK_EQ(civitas["name"].get<std::string>(), std::string("Civitas Bürgerportal"));
    lines = customization(civitas);
    CHECK_EQ(lines["newTokenOnRegister"], std::string("true"));
    CHECK(isPng(lines["lumex.verticalBackground"]) && isPng(lines["lumex.horizontalBackground"]));
    CHECK(!lines.count("lumex.verticalBackgroundDark") && !lines.count("lumex.horizontalBackgroundDark"));

    const json &portal = server["tarvossa-portal"];
    CHECK(!portal.contains("name"));
    lines = customization(portal);
    CHECK(isPng(lines["lumex.verticalBackgroundDark"]));
    CHECK_EQ(lines["lumex.baseColorDark"], std::string("#FF8A50"));

    // A provisioned engine keeps them; getProvisionedApi with the stored text works.
    engine.close();
    CHECK_OK(engine.call("getProvisionedApi", config["data"].dump()));
    CHECK_EQ(engine.call("getEncodedConfig")["data"]["server"].size(), std::size_t{3});
    engine.close();
}

// Opens a request for each transaction the tool lists and collects what occurs across them, then
// carries out the transfer. The key must be registered before the loop, or the transfer's request
// would fail as it does at the end of this test.
ENGINE_TEST(demo_transactions_cover_every_field_kind)
{
    Engine engine;
    // Nordbank's transfer demands the key registered there ("@registered"): register one first.
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "24681357");
    engine.open();
    std::set<std::string> kinds;
    int defective = 0;
    std::set<std::string> useCases;
    bool allowedToken = false;
    bool resultFields = false;
    for (const char *service : {"nordbank", "civitas", "tarvossa-portal"}) {
        // The names come from the tool's own list, so a transaction added to these services is
        // covered without a change here.
        const std::string list = sim({"transactions", "--service", service}).out;
        std::istringstream in(list);
        for (std::string line; std::getline(in, line);) {
            // The name is the second of the tab-separated columns. In
            // "civitas\tsign\tauthorize\tdefault" the tabs are at 7 and 12, so it starts at 8 and
            // has 12 - 7 - 1 = 4 characters: "sign".
            const auto first = line.find('\t');
            const auto second = line.find('\t', first + 1);
            const std::string name = line.substr(first + 1, second - first - 1);
            // The use case is left empty because the transaction name selects the request.
            const json answer = engine.initRequest(requestLink(service, "", name));
            CHECK_OK(answer);
            const json &data = answer["transactionData"];
            useCases.insert(data["useCase"].get<std::string>());
            // Stays true once a single transaction has named a key; allowedTokenTypes, in
            // contrast, must be in each answer.
            allowedToken = allowedToken || data.contains("allowedToken");
            CHECK(data.contains("allowedTokenTypes"));
            for (const auto &field : data["dataFields"]) {
                kinds.insert(field["type"].get<std::string>());
                // Counts fixed texts without a label. Exactly one is expected over all services,
                // so both losing it and adding another fail the check after the loop.
                if (field["type"] == "_fixedtext_" && !field.contains("label"))
                    ++defective;
                if (field["type"] == "_image_")
                    CHECK(isPng(field["value"].get<std::string>()));
                // A date field may come without a value, but a value must be digits only. The test
                // for empty is needed because find_first_not_of also returns npos for an empty
                // string.
                if (field["type"] == "_date_" && field.contains("value")) {
                    const std::string value = field["value"].get<std::string>();
                    CHECK(!value.empty() && value.find_first_not_of("0123456789") == std::string::npos);
                }
            }
        }
    }
    // All 13 kinds must turn up somewhere in the services; a kind missing from this list would go
    // unnoticed.
    for (const char *kind :
         {"_spacing_", "_fixedtext_", "_header_", "_hidden_", "_date_", "_text_", "_password_", "_numeric_",
          "_textarea_", "_image_", "_link_", "_meta_", "upload"})
        CHECK(kinds.count(kind) == 1);
    CHECK_EQ(defective, 1);
    CHECK_EQ(useCases.size(), std::size_t{5});
    // The transfer demands the registered key (allowed token) and answers with result fields.
    const json transfer = engine.initRequest(requestLink("nordbank", "authorize"));
    CHECK_EQ(transfer["transactionData"]["allowedToken"]["tokenId"].get<std::string>(), id);
    // The fields go back as they were received, together with the PIN and the key that the
    // transfer demanded.
    const json done = engine.call("processRequest", instructions(transfer["transactionData"]["dataFields"],
                                                                 pinInput("24681357"), 70000002, id));
    CHECK_OK(done);
    resultFields = !done["transactionData"]["dataFields"].empty();
    CHECK(resultFields);
    CHECK_EQ(done["transactionData"]["allowedToken"]["tokenId"].get<std::string>(), id);
    CHECK(allowedToken);
    engine.close();
    // Without a registered key the service refuses to demand one.
    sim({"reset"});
    engine.open();
    // With the registration gone "@registered" matches no key, so opening the request already
    // fails, before any PIN is asked for.
    CHECK_ERROR(engine.initRequest(requestLink("nordbank", "authorize")), 640001);
    engine.close();
}

ENGINE_TEST(log_and_licences)
{
    Engine engine;
    engine.open();
    engine.initRequest(requestLink("nordbank", "authenticate"));
    // Read with text() because the log is not JSON, which the check on parsing below confirms.
    const std::string log = engine.text("getLog", nullptr, nullptr, 0);
    CHECK(log.find("request opened: service nordbank") != std::string::npos);
    // With exceptions switched off, parse returns a discarded value for invalid input instead of
    // throwing.
    CHECK(json::parse(log, nullptr, false).is_discarded()); // plain text
    const json licences = engine.call("getOssLicenses");
    CHECK_OK(licences);
    std::set<std::string> names;
    for (const auto &l : licences["oss-licenses"]) {
        names.insert(l["name"].get<std::string>());
        CHECK(!l["version"].get<std::string>().empty());
        // More than 100 characters are required, so that a bare licence name does not pass for the
        // text.
        CHECK(l["text"].get<std::string>().size() > 100);
    }
    // The set may hold further names; these three must be among them.
    CHECK(names.count("libsodium") == 1 && names.count("nlohmann/json") == 1 && names.count("PCRE2") == 1);
    engine.close();
}

// Checks that an answer's pointer stays valid while other threads call the library. The functions
// are fetched directly so that the raw pointers can be held.
ENGINE_TEST(answers_stay_valid_per_thread)
{
    Engine engine;
    engine.open();
    void *handle = dlopen(TARVOSSA_CAPI_PATH, RTLD_NOW);
    auto list = reinterpret_cast<const char *(*)(const char *)>(dlsym(handle, "getTokenList"));
    auto licences = reinterpret_cast<const char *(*)()>(dlsym(handle, "getOssLicenses"));
    // The text belongs to the library and is not freed here. This thread makes no other library
    // call until the last comparison, since the test covers calls from other threads alone.
    const char *mine = list(R"({"tokenState":0})");
    const std::string copy = mine;
    std::vector<std::thread> threads;
    // Atomic because four threads count into it.
    std::atomic<int> good{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 5; ++j) {
                const char *answer = licences();
                if (json::parse(answer)["success"] == true)
                    ++good;
            }
        });
    // The threads use good and licences by reference, so they must have ended before the count is
    // read and the library is closed.
    for (auto &t : threads)
        t.join();
    // 4 threads with 5 calls each make 20; a single failed answer lowers the count.
    CHECK_EQ(good.load(), 20);
    CHECK_EQ(std::string(mine), copy); // another thread's calls leave this thread's answer alone
    // Comes after the last read of mine, which points to memory the library manages.
    dlclose(handle);
    engine.close();
}

int main()
{
    return runAll();
}
