// Registration: new keys of the creatable types with fresh identifiers, keys registered twice,
// accounts with user name and password, secrets, and the checks of the user's input.
#include "engine_test.h"

#include <set>

using namespace enginetest;

ENGINE_TEST(new_keys_of_every_creatable_type)
{
    Engine engine;
    engine.open();
    // The argument selects the token state: 1 lists the keys that can still be made, 0 the ones
    // that exist.
    const json offered = engine.tokenList(1);
    std::set<int> types;
    for (const auto &t : offered["tokenList"]) {
        types.insert(t["tokenType"].get<int>());
        CHECK_EQ(t["tokenState"].get<int>(), 1);
        CHECK(t["tokenId"].get<std::string>().size() >= 11);
    }
    // The check asks for these four types but lets the engine offer further ones as well.
    for (int type : {10000002, 70000002, 30000005, 30000003})
        CHECK(types.count(type) == 1);
    // The offered identifiers stay the same until a key is made from one.
    CHECK_EQ(engine.tokenList(1), offered);
    engine.close();

    std::set<std::string> ids;
    for (int type : {10000002, 70000002, 30000005, 30000003}) {
        // The identifier is read in one session and the key is made in another, so the comparison
        // below also shows that an offer outlasts closing the engine.
        engine.open();
        const std::string offeredId = engine.newKeyId(type);
        engine.close();
        // The four types get the same PIN argument, even 30000003, which has no PIN. That type is
        // therefore left out of the authentication loop at the end.
        const std::string id = registerNewKey(engine, "tarvossa-portal", type, "pin-4711");
        CHECK_EQ(id, offeredId);
        ids.insert(id);
        engine.open();
        CHECK(engine.newKeyId(type) != id); // a fresh one is offered next
        engine.close();
    }
    // A set drops duplicates, so a size of 4 proves that no identifier was given out twice.
    CHECK_EQ(ids.size(), std::size_t{4});
    engine.open();
    const json keys = engine.tokenList(0);
    CHECK_EQ(keys["tokenList"].size(), std::size_t{5}); // user name and password + 4 keys
    CHECK_EQ(keys["tokenList"][0]["tokenType"].get<int>(), 10000001);
    // The second argument filters by type: of the five entries, only the two keys of these types
    // remain.
    CHECK_EQ(engine.tokenList(0, json::array({30000005, 30000003}))["tokenList"].size(), std::size_t{2});
    engine.close();
    // The PIN chosen at registration is the one authentication checks.
    for (int type : {10000002, 70000002, 30000005}) {
        // There is one key per type at this point, so the loop finds exactly that one. If it found
        // none, the id would stay empty and the authentication would fail.
        std::string id;
        engine.open();
        // The list is copied into its own json so that it lives as long as the loop; a reference
        // into the returned object might not.
        for (const auto &t : json((engine.tokenList(0, json::array({type})))["tokenList"]))
            id = t["tokenId"].get<std::string>();
        CHECK_OK(authenticate(engine, "tarvossa-portal", type, id,
                              pinInput("pin-4711", type == 10000002 ? "password" : "pin")));
    }
    engine.close();
}

// The attempts share one transaction and one new key id. A refused attempt uses up neither, so the
// valid one near the end can still succeed, after which the transaction is over.
ENGINE_TEST(pin_length_and_missing_pin)
{
    Engine engine;
    engine.open();
    const json init = engine.initRequest(requestLink("nordbank", "register"));
    const json fields = fill(init["transactionData"]["dataFields"], registrationValues("nordbank"));
    const std::string slot = engine.newKeyId(70000002);
    // Seven characters are one too few. The accepted PIN further down has exactly 8, so the two
    // calls test both sides of the limit.
    json answer = engine.call("processRequest", instructions(fields, pinInput("1234567"), 70000002, slot));
    CHECK_ERROR(answer, 640015); // Nordbank's passwordMinimumLength is 8
    CHECK_EQ(answer["error"]["parameters"]["minLength"].get<int>(), 8);
    // Sending no key data at all is reported as a missing PIN (640007), not as one that is too
    // short (640015).
    CHECK_ERROR(engine.call("processRequest", instructions(fields, json::array(), 70000002, slot)), 640007);
    CHECK_ERROR(
        engine.call("processRequest", instructions(fields, pinInput("12345678"), 70000002, "no-such-key")),
        640001);
    CHECK_OK(engine.call("processRequest", instructions(fields, pinInput("12345678"), 70000002, slot)));
    // The transaction ended with the success above, so the answer is 611008. The engine does not
    // get as far as reporting a key registered twice, which would be 640016.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("12345678"), 70000002, slot)),
                611008);
    engine.close();
}

ENGINE_TEST(registering_a_key_twice_at_a_service)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    engine.open();
    json init = engine.initRequest(requestLink("nordbank", "register"));
    json fields = fill(init["transactionData"]["dataFields"], registrationValues("nordbank"));
    // Even the right PIN does not help: the key is already registered at this service.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("11223344"), 70000002, id)),
                640016);
    // The same key at another service: its PIN is checked and the key is linked there too.
    engine.close();
    // The refused registration is still unfinished, so the next one starts in a new session.
    engine.open();
    init = engine.initRequest(requestLink("civitas", "register"));
    fields = fill(init["transactionData"]["dataFields"], registrationValues("civitas"));
    // For an existing key the PIN is compared with the one it has, not taken as a new choice. The
    // transaction survives the wrong PIN, and the next call completes it.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("wrong"), 70000002, id)), 640004);
    const json answer =
        engine.call("processRequest", instructions(fields, pinInput("11223344"), 70000002, id));
    CHECK_OK(answer);
    // The same id comes back, so linking the key to a second service did not create another key.
    CHECK_EQ(answer["transactionData"]["allowedToken"]["tokenId"].get<std::string>(), id);
    CHECK_EQ(answer["transactionData"]["dataFields"][0]["label"].get<std::string>(),
             std::string("Welcome to the citizen portal. Your citizen number is 12345678."));
    CHECK_OK(authenticate(engine, "civitas", 70000002, id, pinInput("11223344")));
    engine.close();
}

ENGINE_TEST(keys_only_work_where_registered)
{
    Engine engine;
    const std::string id = registerNewKey(engine, "nordbank", 70000002, "11223344");
    // The key and its PIN are right, but it has no registration at this service, hence 611006
    // instead of a PIN error.
    CHECK_ERROR(authenticate(engine, "tarvossa-portal", 70000002, id, pinInput("11223344")), 611006);
    // A type the transaction does not allow.
    const std::string hard = registerNewKey(engine, "tarvossa-portal", 30000003, "");
    engine.open();
    const json init = engine.initRequest(requestLink("civitas", "authorize"));
    // This key exists and needs no PIN, which leaves its type as the reason for the refusal.
    CHECK_ERROR(engine.call("processRequest", instructions(init["transactionData"]["dataFields"],
                                                           json::array(), 30000003, hard)),
                611020);
    engine.close();
    // The transfer demands the registered key; another key is refused.
    const std::string other = registerNewKey(engine, "nordbank", 30000005, "55667788");
    engine.open();
    const json transfer = engine.initRequest(requestLink("nordbank", "authorize"));
    CHECK_EQ(transfer["transactionData"]["allowedToken"]["tokenId"].get<std::string>(), other); // the latest
    // The first key is registered at Nordbank and its PIN is right, yet it is refused because the
    // transaction names one particular key. The call after it finishes the same transaction with
    // that key.
    CHECK_ERROR(engine.call("processRequest", instructions(transfer["transactionData"]["dataFields"],
                                                           pinInput("11223344"), 70000002, id)),
                611020);
    CHECK_OK(engine.call("processRequest", instructions(transfer["transactionData"]["dataFields"],
                                                        pinInput("55667788"), 30000005, other)));
    engine.close();
}

ENGINE_TEST(user_name_and_password_registration)
{
    Engine engine;
    engine.open();
    json init = engine.initRequest(requestLink("tarvossa-portal", "register"));
    json fields = fill(init["transactionData"]["dataFields"], {{"accountId", "new.user"}});
    // The lambda builds the two entries in the order in which the engine lists the fields for this
    // type: user name first, then password.
    auto credentials = [](const std::string &user, const std::string &password) {
        return json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", user}},
                            json{{"type", "_password_"}, {"name", "password"}, {"value", password}}});
    };
    // The user name "demo" is already taken. The answer is the code also used for a key that is
    // registered twice.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, credentials("demo", "whatever"), 10000001,
                                                           "username-password")),
                640016);
    // The name is free now, so only the three-character password can cause the refusal. The
    // transaction is still the first one, and the next call completes it.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, credentials("new.user", "abc"), 10000001,
                                                           "username-password")),
                640015);
    const json answer =
        engine.call("processRequest", instructions(fields, credentials("new.user", "s3cret-pw"), 10000001,
                                                   "username-password"));
    CHECK_OK(answer);
    CHECK_EQ(answer["transactionData"]["dataFields"][0]["label"].get<std::string>(),
             std::string("Account new.user created."));
    CHECK_OK(authenticate(engine, "tarvossa-portal", 10000001, "username-password",
                          credentials("new.user", "s3cret-pw")));
    // The account belongs to the service where it was made. At another service the same name and
    // password count as wrong credentials.
    CHECK_ERROR(
        authenticate(engine, "nordbank", 10000001, "username-password", credentials("new.user", "s3cret-pw")),
        640004);
    engine.close();
}

ENGINE_TEST(register_with_secrets_and_add_token)
{
    Engine engine;
    engine.open();
    json init = engine.initRequest(requestLink("nordbank", "registerWithSecrets"));
    // The engine names the field that carries the secret, so a caller can find it without knowing
    // the service.
    CHECK_EQ(init["transactionData"]["secretDataFieldName"].get<std::string>(),
             std::string("activationCode"));
    const std::string slot = engine.newKeyId(70000002);
    json fields = fill(init["transactionData"]["dataFields"], {{"activationCode", "135790"}});
    // A wrong activation code has its own error, 611023. Neither the transaction nor the offered
    // key is lost, as the second attempt uses both again.
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("11223344"), 70000002, slot)),
                611023);
    fields = fill(init["transactionData"]["dataFields"], {{"activationCode", "246810"}});
    json answer = engine.call("processRequest", instructions(fields, pinInput("11223344"), 70000002, slot));
    CHECK_OK(answer);
    CHECK_EQ(answer["transactionData"]["useCase"].get<std::string>(), std::string("registerWithSecrets"));
    engine.close();

    // addToken at Nordbank asks for an upload.
    engine.open();
    init = engine.initRequest(requestLink("nordbank", "addToken"));
    const std::string slot2 = engine.newKeyId(30000005);
    // The fields go back as they came, with the upload still empty, which is answered as missing
    // input (611018). Content that is there but malformed gives 611019.
    fields = init["transactionData"]["dataFields"];
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("99887766"), 30000005, slot2)),
                611018);
    fields = fill(fields, {{"idDocument", "not json"}});
    CHECK_ERROR(engine.call("processRequest", instructions(fields, pinInput("99887766"), 30000005, slot2)),
                611019);
    // The upload's value is itself a JSON text with a content type and the data. The raw string
    // saves escaping its quotes.
    fields = fill(fields, {{"idDocument", R"({"contentType":"jpg","value":"/9j/4AAQSkZJRg"})"}});
    CHECK_OK(engine.call("processRequest", instructions(fields, pinInput("99887766"), 30000005, slot2)));
    engine.close();
}

// The cases share one transaction and one new key id, and a refusal ends neither. The valid call
// at the end of the first part shows that the earlier answers came from the changed input.
ENGINE_TEST(user_input_checks)
{
    Engine engine;
    engine.open();
    json init = engine.initRequest(requestLink("nordbank", "register"));
    // Kept const as the common starting point: fill returns a changed copy, so no case inherits
    // the values of the one before it.
    const json sent = init["transactionData"]["dataFields"];
    const std::string slot = engine.newKeyId(70000002);
    auto process = [&](const json &fields) {
        return engine.call("processRequest", instructions(fields, pinInput("11223344"), 70000002, slot));
    };
    // An empty mandatory field is missing input, 611018. The cases after it are filled in but not
    // acceptable, and get 611019.
    CHECK_ERROR(process(fill(sent, {{"accountId", ""}, {"email", "a@b.de"}})), 611018);
    CHECK_ERROR(process(fill(sent, {{"accountId", "Max M"}, {"email", "a@b.de"}})), 611019); // pattern
    CHECK_ERROR(process(fill(sent, {{"accountId", "max"}, {"email", "not-an-address"}})), 611019);
    CHECK_ERROR(process(fill(sent, {{"accountId", "max"}, {"email", "a@b.de"}, {"birthDate", "01.01.1990"}})),
                611019);
    CHECK_ERROR(process(fill(sent, {{"accountId", std::string(40, 'a')}, {"email", "a@b.de"}})), 611019);
    // Values can be right and the answer still refused: the number of items has to match what was
    // sent.
    json shorter = fill(sent, registrationValues("nordbank"));
    shorter.erase(shorter.size() - 1);
    CHECK_ERROR(process(shorter), 611019);
    // The user may supply values, but not turn an item into another type.
    json changedType = fill(sent, registrationValues("nordbank"));
    changedType[0]["type"] = "_fixedtext_";
    CHECK_ERROR(process(changedType), 611019);
    json changedLink = fill(sent, registrationValues("nordbank"));
    // The index relies on the order of the items in Nordbank's registration, where the sixth is
    // the link.
    changedLink[5]["value"] = "https://evil.example";
    CHECK_ERROR(process(changedLink), 611019);
    CHECK_OK(process(fill(sent, registrationValues("nordbank"))));
    engine.close();

    // Hidden, meta and the defective item must come back unchanged.
    engine.open();
    init = engine.initRequest(requestLink("tarvossa-portal", "authorize"));
    const json legacy = init["transactionData"]["dataFields"];
    json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    json tampered = legacy;
    tampered[3]["value"] = "other"; // the hidden changeId
    CHECK_ERROR(
        engine.call("processRequest", instructions(tampered, credentials, 10000001, "username-password")),
        611019);
    // Starting again from the untouched fields undoes the first change, so the second refusal is
    // due to the label alone.
    tampered = legacy;
    tampered[2]["label"] = "added"; // the defective fixed text
    CHECK_ERROR(
        engine.call("processRequest", instructions(tampered, credentials, 10000001, "username-password")),
        611019);
    // The same credentials with unchanged fields succeed, so the two refusals came from the
    // changed items.
    CHECK_OK(engine.call("processRequest", instructions(legacy, credentials, 10000001, "username-password")));
    engine.close();
}

ENGINE_TEST(cancel_answers)
{
    Engine engine;
    engine.open();
    engine.initRequest(requestLink("nordbank", "authenticate"));
    json answer = engine.call("cancelRequest");
    CHECK_OK(answer);
    // Cancelling ends the transaction, so processing gets 611008, the same answer as after a
    // completed one. The empty lists do not matter, since there is nothing left to check them
    // against.
    CHECK_ERROR(engine.call("processRequest",
                            instructions(json::array(), json::array(), 10000001, "username-password")),
                611008);
    // A transaction that lets the user try again says so in its cancel answer.
    useScenario(json{{"transactions", json::array({json{{"service", "nordbank"},
                                                        {"name", "retry-login"},
                                                        {"useCase", "authenticate"},
                                                        {"dataFields", json::array()},
                                                        {"retryAfterCancel", true}}})}});
    // The use case is left empty and the transaction is picked by its name.
    engine.initRequest(requestLink("nordbank", "", "retry-login"));
    answer = engine.call("cancelRequest");
    // Success and an error object come together in this answer, so a caller must not take the
    // object's presence for a failure. remainingRetries is a boolean here, while the PIN errors
    // use a number under the same name.
    CHECK_EQ(answer["success"].get<bool>(), true);
    CHECK_EQ(answer["error"]["parameters"]["remainingRetries"].get<bool>(), true);
    engine.close();
}

int main()
{
    return runAll();
}
