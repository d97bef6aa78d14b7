// USB keys and the health card: present only while inserted (tarvossa-sim insert-usb, remove-usb,
// insert-card, remove-card), their PINs and PUKs, and what the engine lists.
#include "engine_test.h"

using namespace enginetest;

namespace {

// Returns a copy of the first entry with this id, or JSON null if there is none, so callers test
// with is_null() or is_object(). The list must hold "tokenList": operator[] on a const json does
// not create a missing key.
json findToken(const json &list, const std::string &id)
{
    for (const auto &t : list["tokenList"])
        if (t["tokenId"] == id)
            return t;
    return nullptr;
}

// Resets a PIN with the PUK and hands back the raw answer, so that callers can check success, the
// error code or the remaining tries. Both values are strings, and the new PIN comes before the
// PUK; swapping them still compiles.
json resetPin(const Engine &engine, int type, const std::string &id, const std::string &newPin,
              const std::string &puk)
{
    return engine.call(
        "callOperation",
        json{{"operation", "TO_RESETPIN"},
             {"tokenType", type},
             {"tokenId", id},
             {"dataFields", json::array({json{{"type", "_password_"}, {"name", "newPin"}, {"value", newPin}},
                                         json{{"type", "_password_"}, {"name", "puk"}, {"value", puk}}})}});
}

} // namespace

// Follows one USB key through insertion, registration, removal and reinsertion. The steps build on
// each other: the registration made in the middle is what the later transfer and authentication
// checks rely on.
ENGINE_TEST(inserted_and_removed_usb_keys)
{
    Engine engine;
    Run run = sim({"insert-usb", "--type", "20000001", "--id", "STICK0001", "--reader", "Reader A", "--pin",
                   "123456", "--puk", "87654321"});
    CHECK_EQ(run.status, 0);
    CHECK_EQ(trimmed(run.out), std::string("STICK0001"));
    // Without --id the tool chooses an id and prints it; the id is kept to find and remove this
    // key later.
    run = sim({"insert-usb", "--type", "20000004"});
    CHECK_EQ(run.status, 0);
    const std::string second = trimmed(run.out);
    CHECK(!second.empty());
    CHECK(sim({"insert-usb", "--type", "20000001", "--id", "STICK0001"}).status != 0); // inserted already
    CHECK(sim({"insert-usb", "--type", "30000005"}).status != 0);                      // not a USB type

    engine.open();
    json list = engine.tokenList(0);
    const json stick = findToken(list, "STICK0001");
    CHECK_EQ(stick["tokenType"].get<int>(), 20000001);
    CHECK_EQ(stick["readerName"].get<std::string>(), std::string("Reader A"));
    CHECK_EQ(stick["tokenState"].get<int>(), 0);
    CHECK_EQ(stick["comInterfaceType"].get<int>(), 1);
    CHECK(stick.contains("commonName"));
    CHECK(findToken(list, second).is_object());
    // The type filter leaves the second key alone in the list, although STICK0001 is inserted too.
    CHECK_EQ(engine.tokenList(0, json::array({20000004}))["tokenList"].size(), std::size_t{1});
    engine.close();

    // Register the stick at Nordbank with its PIN, then use it.
    engine.open();
    // Registration goes through a request like any other: the service's data fields are filled in
    // and sent back with the key's PIN. The id and type must name the inserted key.
    const json init = engine.initRequest(requestLink("nordbank", "register"));
    const json fields = fill(init["transactionData"]["dataFields"], registrationValues("nordbank"));
    CHECK_OK(engine.call("processRequest", instructions(fields, pinInput("123456"), 20000001, "STICK0001")));
    CHECK_OK(authenticate(engine, "nordbank", 20000001, "STICK0001", pinInput("123456")));

    // Removed: gone from the list, unusable.
    run = sim({"remove-usb", "--id", "STICK0001"});
    CHECK_EQ(run.status, 0);
    CHECK(findToken(engine.tokenList(0), "STICK0001").is_null());
    // The PIN is right and the key is registered, yet the error is 640001, the code also given for
    // an id that does not exist.
    CHECK_ERROR(authenticate(engine, "nordbank", 20000001, "STICK0001", pinInput("123456")), 640001);
    // The transfer still demands it: the client will not find it among the listed keys.
    engine.close();
    engine.open();
    // allowedToken comes from the registration, not from what is inserted, so it still names the
    // removed key after the engine is reopened.
    CHECK_EQ(
        engine.initRequest(requestLink("nordbank", "authorize"))["transactionData"]["allowedToken"]["tokenId"]
            .get<std::string>(),
        std::string("STICK0001"));
    CHECK(sim({"remove-usb", "--id", "STICK0001"}).status != 0);

    // Inserted again it comes back as it was: registered, same PIN.
    CHECK_EQ(sim({"insert-usb", "--type", "20000001", "--id", "STICK0001"}).status, 0);
    CHECK_OK(authenticate(engine, "nordbank", 20000001, "STICK0001", pinInput("123456")));
    CHECK_EQ(sim({"remove-usb", "--id", second}).status, 0);
    // remove-usb without an id works while a single key is inserted and fails once there is none,
    // as the next check shows.
    CHECK_EQ(sim({"remove-usb"}).status, 0); // the only one left
    CHECK(sim({"remove-usb"}).status != 0);
    engine.close();
}

// Walks a USB key through a blocked PIN, a reset with the PUK and finally a blocked PUK. Both
// counters allow three wrong tries, and the expected numbers depend on the exact order of the
// calls.
ENGINE_TEST(usb_pin_block_and_reset_with_puk)
{
    Engine engine;
    sim({"insert-usb", "--type", "20000004", "--id", "KEY42", "--pin", "111111", "--puk", "22222222"});
    engine.open();
    const json init = engine.initRequest(requestLink("nordbank", "register"));
    CHECK_OK(engine.call("processRequest", instructions(fill(init["transactionData"]["dataFields"],
                                                             registrationValues("nordbank")),
                                                        pinInput("111111"), 20000004, "KEY42")));
    // First wrong PIN of three: 2 tries remain, then 1, and the third answers 640012 instead of a
    // count.
    CHECK_EQ(authenticate(engine, "nordbank", 20000004, "KEY42",
                          pinInput("0"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             2);
    CHECK_EQ(authenticate(engine, "nordbank", 20000004, "KEY42",
                          pinInput("0"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             1);
    CHECK_ERROR(authenticate(engine, "nordbank", 20000004, "KEY42", pinInput("0")), 640012);
    // Once blocked, the right PIN is refused with the same code.
    CHECK_ERROR(authenticate(engine, "nordbank", 20000004, "KEY42", pinInput("111111")), 640012);
    // Removing and inserting does not unblock it.
    sim({"remove-usb", "--id", "KEY42"});
    sim({"insert-usb", "--type", "20000004", "--id", "KEY42"});
    CHECK_ERROR(authenticate(engine, "nordbank", 20000004, "KEY42", pinInput("111111")), 640012);

    engine.open();
    // The engine names the fields a reset needs, in the order in which resetPin sends them.
    const json fields =
        engine.call("getTokenDataFields",
                    json{{"operation", "TO_RESETPIN"}, {"tokenId", "KEY42"}, {"tokenType", 20000004}});
    CHECK_EQ(fields["tokenDataFieldList"].size(), std::size_t{2});
    CHECK_EQ(fields["tokenDataFieldList"][0]["name"].get<std::string>(), std::string("newPin"));
    CHECK_EQ(fields["tokenDataFieldList"][1]["name"].get<std::string>(), std::string("puk"));
    // A wrong PUK costs one of its three tries, which leaves 2.
    json answer = resetPin(engine, 20000004, "KEY42", "33334444", "99999999");
    CHECK_ERROR(answer, 640018);
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 2);
    // The PUK is right here, but the three-character PIN is refused with its own code, 640015, and
    // the key stays blocked.
    CHECK_ERROR(resetPin(engine, 20000004, "KEY42", "333", "22222222"), 640015);
    // The right PUK lifts the block and sets the new PIN in one step, so the next authentication
    // uses 33334444.
    CHECK_OK(resetPin(engine, 20000004, "KEY42", "33334444", "22222222"));
    CHECK_OK(authenticate(engine, "nordbank", 20000004, "KEY42", pinInput("33334444")));
    // Change the PIN, then block the PUK.
    engine.open();
    CHECK_OK(changePin(engine, 20000004, "KEY42", "33334444", "55556666"));
    // Two wrong PUKs give 640018 and the third 640017. The earlier wrong try had left 2, so the
    // successful reset must have restored the counter to 3; otherwise the second call here would
    // already report the block.
    CHECK_ERROR(resetPin(engine, 20000004, "KEY42", "77778888", "0"), 640018);
    CHECK_ERROR(resetPin(engine, 20000004, "KEY42", "77778888", "0"), 640018);
    CHECK_ERROR(resetPin(engine, 20000004, "KEY42", "77778888", "0"), 640017);
    // A blocked PUK refuses even the right value.
    CHECK_ERROR(resetPin(engine, 20000004, "KEY42", "77778888", "22222222"), 640017);
    // USB keys cannot be deleted through the engine.
    CHECK_ERROR(
        engine.call("callOperation",
                    json{{"operation", "TO_DELETETOKEN"}, {"tokenType", 20000004}, {"tokenId", "KEY42"}}),
        640010);
    engine.close();
}

// Checks the card's PIN and its counter across removal and reinsertion. The wrong PIN entered
// before removal is needed for the count checked at the end.
ENGINE_TEST(health_card)
{
    Engine engine;
    Run run = sim({"insert-card", "--pin", "654321"});
    CHECK_EQ(run.status, 0);
    const std::string card = trimmed(run.out);
    CHECK(card.size() == 20);
    // A second card cannot be inserted while one is present.
    CHECK(sim({"insert-card"}).status != 0);
    engine.open();
    const json entry = findToken(engine.tokenList(0), card);
    CHECK_EQ(entry["tokenType"].get<int>(), 40000001);
    CHECK(entry.contains("readerName"));
    // The card authenticates at a service that accepts it, registered or not.
    CHECK_OK(authenticate(engine, "civitas", 40000001, card, pinInput("654321")));
    // First wrong PIN: 640004, and 2 of 3 tries are left.
    CHECK_ERROR(authenticate(engine, "civitas", 40000001, card, pinInput("000000")), 640004);
    CHECK_EQ(sim({"remove-card"}).status, 0);
    // An absent card gives 640001 before its PIN matters, so this attempt neither costs a try nor
    // restores one.
    CHECK_ERROR(authenticate(engine, "civitas", 40000001, card, pinInput("654321")), 640001);
    CHECK(sim({"remove-card"}).status != 0);
    // Inserted again it is the same card with its counter.
    run = sim({"insert-card"});
    CHECK_EQ(trimmed(run.out), card);
    // Second wrong PIN: 3 - 1 - 1 = 1. A counter that started afresh on insertion would give 2.
    const json answer = authenticate(engine, "civitas", 40000001, card, pinInput("000000"));
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 1);
    engine.close();
}

// Sets up one key of each sort, a registered one, an inserted USB key and a removed card, then
// compares the tool's listing with them.
ENGINE_TEST(tokens_command_lists_keys)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    sim({"insert-usb", "--type", "20000001", "--id", "LISTED1"});
    sim({"insert-card", "--id", "80276000000000000001"});
    sim({"remove-card"});
    const Run run = sim({"tokens", "--json"});
    CHECK_EQ(run.status, 0);
    const json keys = json::parse(run.out);
    // The removed card still counts here, unlike in the engine's tokenList, which leaves out
    // removed devices.
    CHECK_EQ(keys.size(), std::size_t{3});
    // The positions are part of the check: the registered key first, then the USB key, then the
    // card.
    CHECK_EQ(keys[0]["tokenId"].get<std::string>(), id);
    CHECK_EQ(keys[0]["registrations"][0]["service"].get<std::string>(), std::string("nordbank"));
    CHECK_EQ(keys[1]["where"].get<std::string>(), std::string("inserted"));
    CHECK_EQ(keys[2]["where"].get<std::string>(), std::string("removed"));
    // The listing must not give away the stored hashes of PIN and PUK.
    for (const auto &key : keys)
        CHECK(!key.contains("secretHash") && !key.contains("pukHash"));
    const std::string text = sim({"tokens"}).out;
    CHECK(text.find(id) != std::string::npos && text.find("LISTED1") != std::string::npos);
    // reset removes the keys of all three sorts, including the inserted one, so the text listing
    // becomes empty.
    CHECK_EQ(sim({"reset"}).status, 0);
    CHECK_EQ(trimmed(sim({"tokens"}).out), std::string(""));
    engine.close();
}

int main()
{
    return runAll();
}
