// PIN retries, temporary and permanent blocking, PIN change, deletion, and the fields the engine
// asks for per key and operation.
#include "engine_test.h"

using namespace enginetest;

namespace {

// Ends the key's temporary block as if its wait had passed: the block's end moves into the past in the
// state file. (The blocks in the test last a minute, far longer than any of its steps.)
void endTemporaryBlock(const std::string &id)
{
    // The engine stays open to its caller during this edit, so the change travels only through the
    // file: the callers rely on the engine picking up the new state at its next operation.
    const std::filesystem::path file = home() / "state.json";
    json state = json::parse(readText(file));
    bool found = false;
    // The loop needs a reference, since a copy would leave the state unchanged. If there is no
    // "keys" entry, the loop has no passes and found stays false.
    for (json &key : state["keys"]) {
        if (key["tokenId"] == id && key.contains("blockedUntil")) {
            // Only the end time changes. Whatever else the key's entry records stays, so the next
            // wrong PIN can still lead to a longer block than the first one did.
            key["blockedUntil"] = 0;
            found = true;
        }
    }
    // Without this check, a call for a key that is not blocked would change nothing unnoticed, and
    // the steps after it would test the wrong situation.
    CHECK(found);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the engine's next call. Truncating matters because the new text can be shorter than the old
    // one.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << state.dump(2);
}

} // namespace

// The key allows three wrong PINs in a row: the first two answer 640004 with 2 and then 1 tries
// left, and the third answers 640012. A right PIN before the third starts the count again.
ENGINE_TEST(wrong_pin_counts_down_and_blocks_for_good)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    CHECK(!id.empty());
    json answer = authenticate(engine, "nordbank", 70000002, id, pinInput("00000000"));
    CHECK_ERROR(answer, 640004);
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 2);
    answer = authenticate(engine, "nordbank", 70000002, id, pinInput("99999999"));
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 1);
    // A right PIN restores the counter.
    CHECK_OK(authenticate(engine, "nordbank", 70000002, id, pinInput("11223344")));
    // Starting at 2 again proves the reset. Had the two earlier failures still counted, the first
    // wrong PIN here would have been the third and would have blocked the key.
    for (int expected : {2, 1}) {
        answer = authenticate(engine, "nordbank", 70000002, id, pinInput("0"));
        CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), expected);
    }
    // The attempt that uses up the last try already reports the block itself; there is no 640004
    // answer with 0 tries left.
    CHECK_ERROR(authenticate(engine, "nordbank", 70000002, id, pinInput("0")), 640012);
    // Blocked: even the right PIN is refused.
    CHECK_ERROR(authenticate(engine, "nordbank", 70000002, id, pinInput("11223344")), 640012);
    engine.close();
}

// This type also has three tries, but the third failure starts a wait (640011) instead of a
// permanent block. The waits traced here are 60000 ms, then 120000 ms, and a right PIN afterwards
// brings back the three tries.
ENGINE_TEST(device_bound_key_blocks_temporarily)
{
    // Fixing the first wait at 60000 gives the test exact numbers to compare, including the
    // doubled one.
    useScenario(json{{"policy", {{"tempBlockMillis", 60000}}}});
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 30000005, "13572468");
    CHECK_EQ(authenticate(engine, "nordbank", 30000005, id,
                          pinInput("1"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             2);
    CHECK_EQ(authenticate(engine, "nordbank", 30000005, id,
                          pinInput("1"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             1);
    json answer = authenticate(engine, "nordbank", 30000005, id, pinInput("1"));
    CHECK_ERROR(answer, 640011);
    // The answer that starts the block reports the full wait, so equality is possible. Later
    // answers count down, which is why the next check uses an upper limit.
    CHECK_EQ(answer["error"]["parameters"]["waitTimeInMillis"].get<int>(), 60000);
    // While blocked the PIN is not even tried.
    answer = authenticate(engine, "nordbank", 30000005, id, pinInput("13572468"));
    CHECK_ERROR(answer, 640011);
    CHECK(answer["error"]["parameters"]["waitTimeInMillis"].get<int>() <= 60000);
    endTemporaryBlock(id);
    // After the wait a wrong PIN blocks again, twice as long.
    answer = authenticate(engine, "nordbank", 30000005, id, pinInput("2"));
    // A single wrong PIN is enough here: the end of a block does not give back three tries. The
    // wait doubles from 60000 to 120000.
    CHECK_ERROR(answer, 640011);
    CHECK_EQ(answer["error"]["parameters"]["waitTimeInMillis"].get<int>(), 120000);
    endTemporaryBlock(id);
    CHECK_OK(authenticate(engine, "nordbank", 30000005, id, pinInput("13572468")));
    // The right PIN resets everything: three tries again.
    CHECK_EQ(authenticate(engine, "nordbank", 30000005, id,
                          pinInput("1"))["error"]["parameters"]["remainingRetries"]
                 .get<int>(),
             2);
    engine.close();
}

ENGINE_TEST(password_key_and_user_name_password)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 10000002, "correct horse");
    // Five failures go beyond the three that block the PIN keys in the other tests, so the success
    // after the loop shows that this type has no retry limit at that number.
    for (int i = 0; i < 5; ++i) {
        const json answer = authenticate(engine, "nordbank", 10000002, id, pinInput("wrong", "password"));
        CHECK_ERROR(answer, 640004);
        CHECK(!answer["error"]["parameters"].contains("remainingRetries"));
    }
    CHECK_OK(authenticate(engine, "nordbank", 10000002, id, pinInput("correct horse", "password")));

    // The order matters below, where credentials[1] is used to change the password and leave the
    // user name as it is.
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    json answer = authenticate(engine, "nordbank", 10000001, "username-password", credentials);
    CHECK_OK(answer);
    CHECK_EQ(answer["transactionData"]["allowedToken"]["tokenType"].get<int>(), 10000001);
    credentials[1]["value"] = "demo12345";
    CHECK_ERROR(authenticate(engine, "nordbank", 10000001, "username-password", credentials), 640004);
    // An empty password counts as missing input (611018), not as a wrong password (640004).
    credentials[1]["value"] = "";
    CHECK_ERROR(authenticate(engine, "nordbank", 10000001, "username-password", credentials), 611018);
    engine.close();
}

ENGINE_TEST(token_data_fields_per_key_and_operation)
{
    Engine engine;
    const std::string plus = registerNewKey(engine, "nordbank", 70000002, "11223344");
    const std::string soft = registerNewKey(engine, "civitas", 10000002, "secret-pass");
    const std::string hard = registerNewKey(engine, "nordbank", 30000003, "");
    engine.open();
    // No transaction is started in this test; the fields can be asked for with just an open
    // engine, an operation and a key.
    auto fields = [&](const char *operation, int type, const std::string &id) {
        return engine.call("getTokenDataFields",
                           json{{"operation", operation}, {"tokenId", id}, {"tokenType", type}});
    };
    json answer = fields("TO_PREPAREUSAGE", 10000001, "username-password");
    CHECK_EQ(answer["tokenDataFieldList"].size(), std::size_t{2});
    CHECK_EQ(answer["tokenDataFieldList"][0]["type"].get<std::string>(), std::string("_text_"));
    CHECK_EQ(answer["tokenDataFieldList"][1]["type"].get<std::string>(), std::string("_password_"));
    answer = fields("TO_PREPAREUSAGE", 70000002, plus);
    CHECK_EQ(answer["tokenDataFieldList"].size(), std::size_t{1});
    CHECK_EQ(answer["tokenDataFieldList"][0]["name"].get<std::string>(), std::string("pin"));
    CHECK_EQ(answer["tokenDataFieldList"][0]["readOnly"].get<bool>(), false);
    CHECK_EQ(answer["tokenDataFieldList"][0]["optional"].get<bool>(), false);
    // The field name depends on the key type: "password" here, "pin" for 70000002. Input for a key
    // has to use the matching name, hence the second argument of pinInput in other tests.
    CHECK_EQ(fields("TO_PREPAREUSAGE", 10000002, soft)["tokenDataFieldList"][0]["name"].get<std::string>(),
             std::string("password"));
    // A key without a PIN gives an empty list here, not an error. The same key is refused with
    // 640010 when its PIN is to be changed.
    CHECK(fields("TO_PREPAREUSAGE", 30000003, hard)["tokenDataFieldList"].empty());
    // A new key (non-personalized) asks for the PIN it will get.
    CHECK_EQ(fields("TO_PREPAREUSAGE", 30000005, engine.newKeyId(30000005))["tokenDataFieldList"].size(),
             std::size_t{1});
    answer = fields("TO_CHANGEPIN", 70000002, plus);
    // The old and the new PIN are both asked for. The size check also keeps the loop below from
    // passing on an empty list.
    CHECK_EQ(answer["tokenDataFieldList"].size(), std::size_t{2});
    for (const auto &f : answer["tokenDataFieldList"])
        CHECK_EQ(f["type"].get<std::string>(), std::string("_password_"));
    CHECK_ERROR(fields("TO_CHANGEPIN", 30000003, hard), 640010);
    CHECK_ERROR(fields("TO_RESETPIN", 70000002, plus), 640010);
    CHECK_ERROR(fields("TO_PREPAREUSAGE", 10000002, plus), 640002); // the id names a key of another type
    engine.close();
}

ENGINE_TEST(pin_change)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    engine.open();
    // A wrong old PIN uses up a try just as a failed authentication does: 3 becomes 2.
    json answer = changePin(engine, 70000002, id, "00000000", "55667788");
    CHECK_ERROR(answer, 640004);
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<int>(), 2);
    // Nordbank asks for at least 8 characters; the engine refuses shorter PINs before trying the old one.
    CHECK_ERROR(changePin(engine, 70000002, id, "11223344", "1234"), 640015);
    // An empty old PIN is reported as missing (640007), not as wrong (640004).
    CHECK_ERROR(changePin(engine, 70000002, id, "", "55667788"), 640007);
    CHECK_OK(changePin(engine, 70000002, id, "11223344", "55667788"));
    // Both checks are needed: the old PIN must stop working and the new one must start to.
    CHECK_ERROR(authenticate(engine, "nordbank", 70000002, id, pinInput("11223344")), 640004);
    CHECK_OK(authenticate(engine, "nordbank", 70000002, id, pinInput("55667788")));
    // The password key changes its password the same way.
    const std::string soft = registerNewKey(engine, "tarvossa-portal", 10000002, "first");
    engine.open();
    // "first" has 5 characters and "second" 6, so Nordbank's minimum of 8 does not apply to this
    // key, which is registered at another service.
    CHECK_OK(changePin(engine, 10000002, soft, "first", "second"));
    CHECK_OK(authenticate(engine, "tarvossa-portal", 10000002, soft, pinInput("second", "password")));
    // A key without PIN has nothing to change.
    const std::string hard = registerNewKey(engine, "nordbank", 30000003, "");
    engine.open();
    // The new PIN has 8 characters, so its length cannot be the reason for the refusal.
    CHECK_ERROR(changePin(engine, 30000003, hard, "a", "bbbbbbbb"), 640010);
    engine.close();
}

ENGINE_TEST(key_deletion)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    engine.open();
    const json del{{"operation", "TO_DELETETOKEN"}, {"tokenType", 70000002}, {"tokenId", id}};
    // Type and id must belong together. The mismatch is answered as an unknown key, and the key
    // survives it, as the successful deletion that follows shows. getTokenDataFields answers such
    // a mismatch with 640002 instead.
    CHECK_ERROR(engine.call("callOperation",
                            json{{"operation", "TO_DELETETOKEN"}, {"tokenType", 10000002}, {"tokenId", id}}),
                640001);
    CHECK_OK(engine.call("callOperation", del));
    CHECK_ERROR(engine.call("callOperation", del), 640001);
    // The json(...) copy is what the loop keeps alive. Iterating over the indexed result directly
    // could leave a reference into a temporary that is already destroyed.
    for (const auto &t : json((engine.tokenList(0))["tokenList"]))
        CHECK(t["tokenId"] != id);
    CHECK_ERROR(authenticate(engine, "nordbank", 70000002, id, pinInput("11223344")), 640001);
    // The user name and password entry is listed like a key but cannot be deleted.
    CHECK_ERROR(engine.call("callOperation", json{{"operation", "TO_DELETETOKEN"},
                                                  {"tokenType", 10000001},
                                                  {"tokenId", "username-password"}}),
                640010);
    engine.close();
}

int main()
{
    return runAll();
}
