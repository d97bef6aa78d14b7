/*
 * Sorts access keys by their numeric token type and keeps their JSON records, secret hashes, retry
 * counters and blocks. A Store reads the state and the inserted devices into memory when it is
 * built; lookups return KeyRefs that point into that memory, edits go straight into the JSON,
 * touch() marks the owner as changed and save() writes what is marked. guardOf() links creation
 * and checking: newKey() takes from it which counter fields a record gets, checkSecret() which
 * rule applies. A failed check first changes the counters and then throws, so the new count
 * reaches the disk only when save() still runs after the exception.
 */
#include "keys.h"

#include "codec.h"

#include <algorithm>

namespace tarvossa::sim {
namespace {
// One hour, the ceiling for the doubling wait in checkSecret().
constexpr std::int64_t kMaxTempBlockMillis = 3600 * 1000;
}

bool isKnownTokenType(int type)
{
    switch (type) {
    case 10000001:
    case 10000002:
    case 20000001:
    case 20000003:
    case 20000004:
    case 30000003:
    case 30000004:
    case 30000005:
    case 40000001:
    case 70000002:
        return true;
    default:
        return type >= 80000000 && type <= 80000007;
    }
}

bool isUsbType(int type)
{
    return type == 20000001 || type == 20000003 || type == 20000004;
}
bool isCardType(int type)
{
    return type == 40000001;
}

// Types that match no branch, unknown ones included, get Guard::None, for which checkSecret()
// returns without looking at the input. 10000001 is among them: its passwords are hashed per
// service in accounts(), not in a key record.
Guard guardOf(int type)
{
    if (type == 10000002)
        return Guard::Password;
    if (type == 70000002 || isUsbType(type) || isCardType(type))
        return Guard::CounterPin;
    if (type == 30000005)
        return Guard::TempBlockPin;
    return Guard::None;
}

// Not reversible: 20000001 and 20000004 share one name, as do the eight types from 80000000 to
// 80000007.
std::string typeName(int type)
{
    switch (type) {
    case 10000001:
        return "Username / Password";
    case 10000002:
        return "Soft-Token";
    case 20000001:
        return "USB Crypto Key";
    case 20000003:
        return "Access key CNG";
    case 20000004:
        return "USB Crypto Key";
    case 30000003:
        return "Hard-Token";
    case 30000004:
        return "Hard-Token Biometric";
    case 30000005:
        return "Hard-Token PIN";
    case 40000001:
        return "Electronic Health Card";
    case 70000002:
        return "Soft-Token Plus";
    default:
        return type >= 80000000 && type <= 80000007 ? "Auto-Token" : "Unknown (" + std::to_string(type) + ")";
    }
}

std::string secretFieldName(int type)
{
    return type == 10000002 ? "password" : "pin";
}

int comInterfaceType(int type)
{
    if (isUsbType(type))
        return 1;
    if (isCardType(type))
        return 2;
    return 0;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 count
// as one. The result is a character count only for valid UTF-8.
std::size_t codePoints(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// Home and Catalog are held by reference and must outlive the Store.
Store::Store(const Home &home, const Catalog &catalog)
    : _home(home), _catalog(catalog), _state(home.loadState()), _devices(home.loadDevices())
{}

// The identifier decides first: when its first match has another type, the result is empty and the
// search does not go on.
KeyRef Store::find(int type, const std::string &id)
{
    KeyRef ref = findById(id);
    if (ref && (*ref.key)["tokenType"].get<int>() != type)
        return KeyRef{};
    return ref;
}

// Searches the state before the devices, so a state key wins if both hold the identifier. The
// pointers lead into the "keys" array and the device vector; adding or removing elements there can
// leave them dangling.
KeyRef Store::findById(const std::string &id)
{
    for (auto &key : _state["keys"])
        if (key["tokenId"].get<std::string>() == id)
            return KeyRef{&key, nullptr};
    for (auto &device : _devices)
        if (device.key["tokenId"].get<std::string>() == id)
            return KeyRef{&device.key, &device};
    return KeyRef{};
}

void Store::touch(const KeyRef &ref)
{
    if (ref.device)
        ref.device->dirty = true;
    else
        _stateDirty = true;
}

// Each flag is cleared only after its write returned, so a write that throws leaves the change
// marked for a later save().
void Store::save()
{
    if (_stateDirty)
        _home.saveState(_state);
    _stateDirty = false;
    for (auto &device : _devices) {
        if (device.dirty)
            _home.saveDevice(device);
        device.dirty = false;
    }
}

std::vector<KeyRef> Store::personalizedKeys()
{
    std::vector<KeyRef> out;
    for (auto &key : _state["keys"])
        out.push_back(KeyRef{&key, nullptr});
    for (auto &device : _devices)
        out.push_back(KeyRef{&device.key, &device});
    return out;
}

// The same identifier is offered until consumeSlot() drops it; a stored value that is not a string
// is replaced by a new one.
std::string Store::slotId(int type)
{
    const std::string key = std::to_string(type);
    json &slots = _state["slots"];
    if (!slots.contains(key) || !slots[key].is_string()) {
        slots[key] = randomHex(10);
        _stateDirty = true;
    }
    return slots[key].get<std::string>();
}

// Unlike slotId() this creates nothing: the const operator[] needs an existing member, so "slots"
// must be in the state, and contains() comes before the type's entry is read.
bool Store::isSlot(int type, const std::string &id) const
{
    const std::string key = std::to_string(type);
    const json &slots = _state["slots"];
    return slots.contains(key) && slots[key].is_string() && slots[key].get<std::string>() == id;
}

void Store::consumeSlot(int type)
{
    _state["slots"].erase(std::to_string(type));
    _stateDirty = true;
}

// Returns the service's "users" array inside the state. A caller that edits it has to call
// touchState() itself, since only the seeding here sets the flag.
json &Store::accounts(const json &service)
{
    const std::string id = service["id"].get<std::string>();
    json &all = _state["accounts"];
    if (!all.contains(id) || !all[id].is_object())
        all[id] = json{{"users", json::array()}, {"seeded", json::array()}};
    json &entry = all[id];
    if (!entry.contains("seeded") || !entry["seeded"].is_array())
        entry["seeded"] = json::array();
    for (const auto &account : service["accounts"]) {
        const json user = account["user"];
        // Each demo account is hashed in once; one that a user removed is not brought back.
        if (std::find(entry["seeded"].begin(), entry["seeded"].end(), user) != entry["seeded"].end())
            continue;
        entry["seeded"].push_back(user);
        entry["users"].push_back(json{{"user", user},
                                      {"passwordHash", hashSecret(account["password"].get<std::string>())},
                                      {"createdAt", nowMillis()}});
        _stateDirty = true;
    }
    return entry["users"];
}

void Store::checkSecret(const KeyRef &ref, std::string_view given)
{
    json &key = *ref.key;
    const int type = key["tokenType"].get<int>();
    const std::int64_t now = nowMillis();
    const std::string hash = key.value("secretHash", std::string());
    switch (guardOf(type)) {
    case Guard::None:
        return;
    case Guard::Password:
        if (!verifySecret(hash, given))
            throw EngineError(code::kPinVerificationFailed, "Wrong password");
        return;
    case Guard::CounterPin: {
        // Tested before the PIN, so even the right PIN does not lift a block.
        if (key.value("retries", 0) <= 0)
            throw EngineError(code::kBlocked, "The key is blocked: no PIN retries left");
        if (verifySecret(hash, given)) {
            resetCounters(ref);
            return;
        }
        // With 3 retries, wrong PINs report 2, then 1 remaining; the third stores 0 and throws
        // kBlocked instead.
        const int retries = key.value("retries", 0) - 1;
        key["retries"] = retries;
        touch(ref);
        if (retries <= 0)
            throw EngineError(code::kBlocked, "Wrong PIN: the key is blocked now");
        throw EngineError(code::kPinVerificationFailed, "Wrong PIN", json{{"remainingRetries", retries}});
    }
    case Guard::TempBlockPin: {
        const std::int64_t until = key.value("blockedUntil", std::int64_t{0});
        // During a block the PIN is not looked at and the attempt costs nothing; the wait is not
        // extended.
        if (until > now)
            throw EngineError(code::kBlockedTemporary, "The key is blocked for a while",
                              json{{"waitTimeInMillis", until - now}});
        if (verifySecret(hash, given)) {
            resetCounters(ref);
            return;
        }
        const int retries = key.value("retries", 0);
        const int blocks = key.value("tempBlocks", 0);
        // Retries count only before the first block. With 3 of them, two wrong PINs report 2 and 1
        // left and the third blocks; from then on each wrong PIN after a wait blocks again at
        // once, until a right one resets the counters.
        if (blocks == 0 && retries > 1) {
            key["retries"] = retries - 1;
            touch(ref);
            throw EngineError(code::kPinVerificationFailed, "Wrong PIN",
                              json{{"remainingRetries", retries - 1}});
        }
        // At least 1, because doubling 0 would never give a wait.
        const std::int64_t base = std::max<std::int64_t>(_catalog.policyInt("tempBlockMillis"), 1);
        std::int64_t wait = base;
        // With a base of 60000 ms the waits are 60000, 120000, 240000 and so on; with 6 earlier
        // blocks the loop reaches 3840000, which is cut to 3600000. Stopping at the limit also
        // keeps a large block count from overflowing the product.
        for (int i = 0; i < blocks && wait < kMaxTempBlockMillis; ++i)
            wait *= 2;
        // A base above one hour is kept as it is, not shortened to the limit.
        wait = std::min(wait, std::max(base, kMaxTempBlockMillis));
        key["retries"] = 0;
        key["tempBlocks"] = blocks + 1;
        key["blockedUntil"] = now + wait;
        touch(ref);
        throw EngineError(code::kBlockedTemporary, "Wrong PIN: the key is blocked for a while",
                          json{{"waitTimeInMillis", wait}});
    }
    }
}

// Success refills only the PUK counter; the PIN's counters stay as they are until resetCounters()
// is called. A record without "pukRetries", such as one from newCard(), reads as 0 and is reported
// as blocked.
void Store::checkPuk(const KeyRef &ref, std::string_view given)
{
    json &key = *ref.key;
    if (key.value("pukRetries", 0) <= 0)
        throw EngineError(code::kPukBlocked, "The PUK is blocked");
    if (verifySecret(key.value("pukHash", std::string()), given)) {
        key["pukRetries"] = key.value("maxPukRetries", 3);
        touch(ref);
        return;
    }
    const int retries = key.value("pukRetries", 0) - 1;
    key["pukRetries"] = retries;
    touch(ref);
    if (retries <= 0)
        throw EngineError(code::kPukBlocked, "Wrong PUK: the PUK is blocked now");
    throw EngineError(code::kPukVerificationFailed, "Wrong PUK", json{{"remainingRetries", retries}});
}

// Goes by the fields present, not by the type, so it serves both PIN guards; a record without
// "maxRetries" keeps its count.
void Store::resetCounters(const KeyRef &ref)
{
    json &key = *ref.key;
    if (key.contains("maxRetries"))
        key["retries"] = key["maxRetries"];
    if (key.contains("tempBlocks")) {
        key["tempBlocks"] = 0;
        key["blockedUntil"] = 0;
    }
    touch(ref);
}

// Only builds the record; the caller has to add it to the state and mark that as changed. The
// secret is ignored for Guard::None.
json Store::newKey(int type, const std::string &id, const std::string &secret) const
{
    json key{{"tokenType", type}, {"tokenId", id}, {"createdAt", nowMillis()}, {"lastUsed", nullptr}};
    const Guard guard = guardOf(type);
    if (guard != Guard::None)
        key["secretHash"] = hashSecret(secret);
    if (guard == Guard::CounterPin || guard == Guard::TempBlockPin) {
        // At least 1, since a counter key created with 0 retries would be blocked from the start.
        const auto retries = std::max<std::int64_t>(_catalog.policyInt("pinRetries"), 1);
        key["retries"] = retries;
        key["maxRetries"] = retries;
    }
    if (guard == Guard::TempBlockPin) {
        key["tempBlocks"] = 0;
        key["blockedUntil"] = 0;
    }
    key["registrations"] = json::array();
    return key;
}

// Copies chosen fields only, so hashes and counters stay out of the result. The two names are
// optional, while "tokenType" and "tokenId" must exist.
json tokenInfo(const json &key, int tokenState)
{
    const int type = key["tokenType"].get<int>();
    json info{{"tokenType", type}, {"tokenId", key["tokenId"]}};
    if (key.contains("commonName"))
        info["commonName"] = key["commonName"];
    if (key.contains("readerName"))
        info["readerName"] = key["readerName"];
    info["tokenState"] = tokenState;
    info["comInterfaceType"] = comInterfaceType(type);
    return info;
}

// Sets the PIN counter fields without asking guardOf(), so the type should be one that isUsbType()
// accepts for checkSecret() to use them.
json newUsbKey(int type, const std::string &id, const std::string &reader, const std::string &commonName,
               const std::string &pin, const std::string &puk, const Catalog &catalog)
{
    const auto retries = std::max<std::int64_t>(catalog.policyInt("pinRetries"), 1);
    const auto pukRetries = std::max<std::int64_t>(catalog.policyInt("pukRetries"), 1);
    return json{{"tokenType", type},
                {"tokenId", id},
                {"commonName", commonName},
                {"readerName", reader},
                {"createdAt", nowMillis()},
                {"lastUsed", nullptr},
                {"secretHash", hashSecret(pin)},
                {"retries", retries},
                {"maxRetries", retries},
                {"pukHash", hashSecret(puk)},
                {"pukRetries", pukRetries},
                {"maxPukRetries", pukRetries},
                {"registrations", json::array()}};
}

json newCard(const std::string &id, const std::string &reader, const std::string &pin, const Catalog &catalog)
{
    const auto retries = std::max<std::int64_t>(catalog.policyInt("pinRetries"), 1);
    return json{{"tokenType", 40000001},         {"tokenId", id},
                {"commonName", "eGK"},           {"readerName", reader},
                {"createdAt", nowMillis()},      {"lastUsed", nullptr},
                {"secretHash", hashSecret(pin)}, {"retries", retries},
                {"maxRetries", retries},         {"registrations", json::array()}};
}

} // namespace tarvossa::sim
