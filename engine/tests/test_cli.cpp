// tarvossa-sim: request links, services, transactions, configuration, usage errors.
#include "engine_test.h"

using namespace enginetest;

namespace {

// Turns the p parameter of a printed link back into JSON. Everything after "p=" is taken, so p
// must be the link's last parameter, and json::parse throws if the decoded text is not JSON.
json decodeLink(const std::string &link)
{
    std::string p = link.substr(link.find("p=") + 2);
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : p) {
        // A character adds 6 bits, and a byte leaves once 8 are waiting. For "ey" the values 30
        // and 50 give 30 * 64 + 50 = 1970; with 12 bits held, 1970 >> 4 = 123, which is '{', and 4
        // bits stay for the next round. The mask drops older bits still in the buffer, and an
        // incomplete rest at the end is discarded, so padding is not needed.
        buffer = (buffer << 6) | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return json::parse(out);
}

} // namespace

ENGINE_TEST(request_prints_a_link)
{
    Run run = sim({"request", "--service", "nordbank", "--use-case", "authenticate"});
    CHECK_EQ(run.status, 0);
    const std::string l = trimmed(run.out);
    CHECK(l.rfind("s-kyv://request?p=", 0) == 0);
    CHECK(l.substr(l.find("p=") + 2).find_first_of("+/= ") ==
          std::string::npos); // URL-safe Base64 without padding
    json p = decodeLink(l);
    CHECK_EQ(p["s"].get<std::string>(), std::string("nordbank"));
    CHECK_EQ(p["r"]["b"].get<std::string>(), std::string("https://login.nordbank.example"));
    CHECK_EQ(p["t"].get<std::string>(), std::string("login"));
    CHECK(l.size() <= 2083);

    run = sim({"request", "--service", "tarvossa-portal", "--use-case", "register", "--host",
               "portal.test.example"});
    p = decodeLink(trimmed(run.out));
    CHECK_EQ(p["r"]["b"].get<std::string>(), std::string("https://portal.test.example"));
    CHECK_EQ(p["t"].get<std::string>(), std::string("register"));
    run = sim({"request", "--service", "civitas", "--use-case", "authorize", "--transaction", "sign"});
    CHECK_EQ(decodeLink(trimmed(run.out))["t"].get<std::string>(), std::string("sign"));

    // The engine must accept the printed link too. senderId is the host without its scheme, here
    // the one given with --host.
    Engine engine;
    engine.open();
    const json answer =
        engine.initRequest(trimmed(sim({"request", "--service", "tarvossa-portal", "--use-case", "register",
                                        "--host", "portal.test.example"})
                                       .out));
    CHECK_OK(answer);
    CHECK_EQ(answer["senderId"].get<std::string>(), std::string("portal.test.example"));
    engine.close();
}

ENGINE_TEST(usage_errors)
{
    CHECK(sim({"request", "--service", "nope", "--use-case", "authenticate"}).status != 0);
    // login is a transaction name, not a use case.
    CHECK(sim({"request", "--service", "nordbank", "--use-case", "login"}).status != 0);
    // Neither a use case nor a transaction is given, so nothing selects the request.
    CHECK(sim({"request", "--service", "nordbank"}).status != 0);
    CHECK(sim({"request", "--service", "nordbank", "--transaction", "nope"}).status != 0);
    // Both names exist, but login belongs to authenticate, so the pair contradicts itself.
    CHECK(sim({"request", "--service", "nordbank", "--use-case", "authorize", "--transaction", "login"})
              .status != 0);
    CHECK(sim({"frobnicate"}).status != 0);
    CHECK(sim({}).status != 0);
    CHECK(sim({"insert-usb", "--type", "20000001", "--id", "../escape"}).status != 0);
    CHECK_EQ(sim({"--help"}).status, 0);
}

ENGINE_TEST(services_transactions_and_config)
{
    const std::string services = sim({"services"}).out;
    // The whole output is compared, so the order of services, the tabs and the text for the
    // nameless portal are all fixed here.
    CHECK_EQ(services,
             std::string("nordbank\tNordbank Online\ncivitas\tCivitas Bürgerportal\n"
                         "tarvossa-portal\t(no name; the client shows the host portal.tarvossa.example)\n"));
    const std::string transactions = sim({"transactions", "--service", "civitas"}).out;
    CHECK(transactions.find("civitas\tsign\tauthorize\tdefault\n") != std::string::npos);
    const json config = json::parse(sim({"config", "--service", "civitas"}).out);
    CHECK(config["server"]["civitas"]["clientCustomization"].is_string());
    for (const char *service : {"civitas", "nordbank", "tarvossa-portal"})
        CHECK_EQ(sim({"provision", "--service", service}).status, 0);
    Engine engine;
    engine.open();
    // The library's entries were made when it was built; the tool makes them from the definitions now.
    const json served = engine.call("getEncodedConfig")["data"]["server"];
    CHECK_EQ(served.size(), std::size_t{3});
    // Without --service the tool prints all three services, and the objects must match in full,
    // not just in their keys.
    CHECK(served == json::parse(sim({"config"}).out)["server"]);
    engine.close();
    CHECK_EQ(trimmed(sim({"home"}).out), home().string());
    // Needs an earlier open, such as engine.open() above, for the log to have this entry.
    CHECK(sim({"log"}).out.find("API opened") != std::string::npos);
}

int main()
{
    return runAll();
}
