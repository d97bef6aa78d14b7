// Access keys as the stand-in engine keeps them, and the rules that guard their PINs.
#pragma once

#include "catalog.h"
#include "home.h"

#include <string>
#include <string_view>

namespace tarvossa::sim {

inline constexpr int kUserPassword = 10000001;
inline constexpr std::string_view kUserPasswordId = "username-password";

enum class Guard
{
    None,         // no input: device-bound keys without PIN (30000003, 30000004), automatic keys
    Password,     // 10000002: a password, no retry counter
    CounterPin,   // 70000002, USB keys, health card: a PIN with a retry counter, blocked at zero
    TempBlockPin, // 30000005: a PIN whose failures block the key for a while, longer each time
};

bool isKnownTokenType(int type);
bool isUsbType(int type);
bool isCardType(int type);
Guard guardOf(int type);
std::string typeName(int type);
// "password" for the password key, else "pin": the name of the key's input field.
std::string secretFieldName(int type);
// 0 inside this device, 1 USB, 2 card reader.
int comInterfaceType(int type);

std::size_t codePoints(std::string_view utf8);

// A key found in the state (device == nullptr) or on an inserted device.
struct KeyRef
{
    json *key = nullptr;
    Device *device = nullptr;
    explicit operator bool() const { return key != nullptr; }
};

// One call's view of the state directory: loaded under the home lock, saved when changed.
class Store
{
public:
    Store(const Home &home, const Catalog &catalog);

    const Home &home() const { return _home; }
    json &state() { return _state; }
    std::vector<Device> &devices() { return _devices; }

    KeyRef find(int type, const std::string &id);
    KeyRef findById(const std::string &id);
    void touch(const KeyRef &ref);
    void touchState() { _stateDirty = true; }
    void save();

    // Keys in the engine: software and device-bound keys of the state, then inserted devices.
    std::vector<KeyRef> personalizedKeys();
    // The identifier offered for a new key of the type; created on first use.
    std::string slotId(int type);
    bool isSlot(int type, const std::string &id) const;
    void consumeSlot(int type);

    // Accounts of the user name and password method at a service (demo accounts hashed in on first use).
    json &accounts(const json &service);

    // PIN and password checks with their retry counters and blocks; throw EngineError on failure.
    void checkSecret(const KeyRef &ref, std::string_view given);
    void checkPuk(const KeyRef &ref, std::string_view given);
    void resetCounters(const KeyRef &ref);

    json newKey(int type, const std::string &id, const std::string &secret) const;

private:
    const Home &_home;
    const Catalog &_catalog;
    json _state;
    bool _stateDirty = false;
    std::vector<Device> _devices;
};

json tokenInfo(const json &key, int tokenState);
json newUsbKey(int type, const std::string &id, const std::string &reader, const std::string &commonName,
               const std::string &pin, const std::string &puk, const Catalog &catalog);
json newCard(const std::string &id, const std::string &reader, const std::string &pin,
             const Catalog &catalog);

} // namespace tarvossa::sim
