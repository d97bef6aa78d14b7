#include "catalog.h"

#include "codec.h"
#include "embedded.h"
#include "home.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace tarvossa::sim {
namespace {

// Messages are worded to follow "Scenario file ... is invalid: ", which Catalog::load puts in
// front. As this does not return, code after a failed check may rely on the condition.
[[noreturn]] void invalid(const std::string &message)
{
    throw std::runtime_error(message);
}

std::string fnv1a(const std::string &text)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended, so the hash does not depend
        // on whether char is signed. The multiplication below wraps modulo 2^64, which is defined
        // for unsigned types.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string out;
    // Goes from the highest four bits to the lowest and keeps leading zeros, so the text has 16
    // digits for any hash.
    for (int shift = 60; shift >= 0; shift -= 4)
        out += digits[(h >> shift) & 15U];
    return out;
}

bool isUseCase(const std::string &text)
{
    return std::find(std::begin(kUseCases), std::end(kUseCases), text) != std::end(kUseCases);
}

// Requires name, useCase and dataFields; the other fields are checked only when present, and a
// null counts as present and is refused. The name comes first because later messages quote it.
void checkTransaction(const json &t, const std::string &where)
{
    if (!t.is_object())
        invalid(where + ": a transaction must be an object");
    // contains has to come before the subscript: on a const json object, operator[] with an absent
    // key is undefined behaviour.
    if (!t.contains("name") || !t["name"].is_string() || t["name"].get<std::string>().empty())
        invalid(where + ": a transaction needs a \"name\" text");
    const std::string at = where + ", transaction " + t["name"].get<std::string>();
    if (!t.contains("useCase") || !t["useCase"].is_string() || !isUseCase(t["useCase"].get<std::string>()))
        invalid(
            at +
            ": \"useCase\" must be one of authenticate, authorize, register, registerWithSecrets, addToken");
    if (!t.contains("dataFields") || !t["dataFields"].is_array())
        invalid(at + ": \"dataFields\" must be a list");
    if (t.contains("resultDataFields") && !t["resultDataFields"].is_array())
        invalid(at + ": \"resultDataFields\" must be a list");
    if (t.contains("allowedTokenTypes")) {
        if (!t["allowedTokenTypes"].is_array())
            invalid(at + ": \"allowedTokenTypes\" must be a list of numbers");
        for (const auto &type : t["allowedTokenTypes"])
            if (!type.is_number_integer())
                invalid(at + ": \"allowedTokenTypes\" must be a list of numbers");
    }
    if (t.contains("allowedToken")) {
        const json &a = t["allowedToken"];
        // Either the literal text "@registered" or an object with an integer tokenType; other
        // texts are refused here rather than when the transaction runs.
        const bool ok = (a.is_string() && a.get<std::string>() == "@registered") ||
                        (a.is_object() && a.contains("tokenType") && a["tokenType"].is_number_integer());
        if (!ok)
            invalid(at + ": \"allowedToken\" must be \"@registered\" or an object with \"tokenType\"");
    }
    for (const char *key : {"secretDataFieldName", "secret"})
        if (t.contains(key) && !t[key].is_string())
            invalid(at + ": \"" + key + "\" must be text");
    for (const char *key : {"default", "retryAfterCancel"})
        if (t.contains(key) && !t[key].is_boolean())
            invalid(at + ": \"" + key + "\" must be true or false");
    if (t.contains("validForSeconds") && !t["validForSeconds"].is_number_integer())
        invalid(at + ": \"validForSeconds\" must be a number");
}

// Expects the result of normalizedService: customization, extra, accounts and transactions are
// read below without asking whether they exist, and the last two are taken to be lists.
void checkService(const json &s, const std::string &where)
{
    if (!s.contains("id") || !s["id"].is_string() || s["id"].get<std::string>().empty())
        invalid(where + ": a service needs an \"id\" text");
    const std::string at = where + ", service " + s["id"].get<std::string>();
    if (!s.contains("host") || !s["host"].is_string() || s["host"].get<std::string>().empty())
        invalid(at + ": \"host\" must be a host name");
    for (const char *key : {"name", "currentClientVersion", "clientCustomization"})
        if (s.contains(key) && !s[key].is_string())
            invalid(at + ": \"" + key + "\" must be text");
    if (!s["customization"].is_object())
        invalid(at + ": \"customization\" must be an object of key-value texts");
    for (const auto &[key, value] : s["customization"].items())
        if (!value.is_string())
            invalid(at + ": customization value of " + key + " must be text");
    if (!s["extra"].is_object())
        invalid(at + ": \"extra\" must be an object");
    for (const auto &account : s["accounts"])
        if (!account.is_object() || !account.contains("user") || !account["user"].is_string() ||
            !account.contains("password") || !account["password"].is_string())
            invalid(at + ": an account needs \"user\" and \"password\" texts");
    // Covers inherited transactions and lists that were assigned whole, which the merge in
    // addScenario does not check itself.
    for (const auto &t : s["transactions"])
        checkTransaction(t, at);
}

// Fills in the absent containers, so readers can iterate without testing for them. A scenario that
// sets "accounts" to null thereby ends up with an empty list, since the merge erases the key
// first.
json normalizedService(json s)
{
    for (const char *key : {"customization", "extra"})
        if (!s.contains(key))
            s[key] = json::object();
    for (const char *key : {"accounts", "transactions"})
        if (!s.contains(key))
            s[key] = json::array();
    if (!s["accounts"].is_array() || !s["transactions"].is_array())
        invalid("service " + s.value("id", std::string("?")) +
                ": \"accounts\" and \"transactions\" must be lists");
    return s;
}

// Replaces the whole transaction of that name, without merging fields, and keeps its place in the
// list. The place matters because defaultTransaction falls back to the first match. Both sides
// must have a name already.
void upsertTransaction(json &service, const json &transaction)
{
    for (auto &t : service["transactions"])
        if (t["name"] == transaction["name"]) {
            t = transaction;
            return;
        }
    service["transactions"].push_back(transaction);
}

} // namespace

bool isRegistrationUseCase(std::string_view useCase)
{
    return useCase == "register" || useCase == "registerWithSecrets" || useCase == "addToken";
}

Catalog Catalog::load()
{
    const char *path = std::getenv("TARVOSSA_SIM_SCENARIO");
    // A variable set to empty text counts as unset and gives the built-in catalog.
    if (path && *path)
        return load(fs::path(path));
    return load(std::nullopt);
}

std::shared_ptr<const Catalog> Catalog::builtin()
{
    // Initialization of a local static runs once even with several threads calling; if it throws,
    // the next call tries again. These definitions are normalized but not passed through
    // checkService, so the embedded file must already have the right shape.
    static const std::shared_ptr<const Catalog> catalog = [] {
        const auto text = embeddedFile("demo_services.json");
        if (!text)
            throw std::runtime_error("demo definitions missing from the build");
        json definitions = json::parse(*text);
        auto built = std::make_shared<Catalog>();
        built->_policy = std::move(definitions["policy"]);
        for (auto &s : definitions["services"])
            built->_services.push_back(normalizedService(std::move(s)));
        return std::shared_ptr<const Catalog>(std::move(built));
    }();
    return catalog;
}

Catalog Catalog::load(const std::optional<fs::path> &scenario)
{
    // A copy, because the built-in catalog is shared and addScenario changes its object in place.
    Catalog catalog = *builtin();
    if (!scenario)
        return catalog;
    // Must precede addScenario, which derives the folder for relative "@file:" paths from it.
    catalog._scenarioPath = scenario;
    try {
        const auto text = readFile(*scenario);
        if (!text)
            invalid("cannot be read");
        const json parsed = json::parse(*text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            invalid("is not a JSON object");
        catalog.addScenario(parsed);
    } catch (const EngineError &) {
        // Passed on as it is, so its own code and message are not wrapped in the general one
        // below.
        throw;
    } catch (const std::exception &e) {
        // Also catches the exceptions the JSON library throws on a type mismatch, so callers see
        // one kind of error for a bad file.
        throw EngineError(code::kExceptionCaught,
                          "Scenario file " + scenario->string() + " is invalid: " + e.what());
    }
    return catalog;
}

void Catalog::addScenario(const json &scenario)
{
    if (scenario.contains("policy")) {
        if (!scenario["policy"].is_object())
            invalid("\"policy\" must be an object");
        for (const auto &[key, value] : scenario["policy"].items())
            _policy[key] = value;
        for (const char *key : {"pinRetries", "pukRetries", "tempBlockMillis", "minPinLength"})
            if (!_policy[key].is_number_integer() || _policy[key].get<std::int64_t>() < 0)
                invalid(std::string("policy \"") + key + "\" must be a number of at least 0");
        if (!_policy["creatableTypes"].is_array())
            invalid("policy \"creatableTypes\" must be a list of token types");
        for (const auto &type : _policy["creatableTypes"])
            if (!type.is_number_integer())
                invalid("policy \"creatableTypes\" must be a list of token types");
        const json &latency = _policy["latencyMillis"];
        if (!latency.is_number_integer() && !latency.is_object())
            invalid("policy \"latencyMillis\" must be a number or an object of numbers by entry point");
        for (const char *key : {"randomLatencyMillis", "randomSeed"})
            if (_policy.contains(key) &&
                (!_policy[key].is_number_integer() || _policy[key].get<std::int64_t>() < 0))
                invalid(std::string("policy \"") + key + "\" must be a number of at least 0");
        if (_policy.contains("randomFailureRate") && (!_policy["randomFailureRate"].is_number() ||
                                                      !(_policy["randomFailureRate"].get<double>() >= 0) ||
                                                      _policy["randomFailureRate"].get<double>() > 1))
            invalid("policy \"randomFailureRate\" must be a number from 0 to 1");
    }
    if (scenario.contains("services")) {
        if (!scenario["services"].is_array())
            invalid("\"services\" must be a list");
        for (const auto &item : scenario["services"]) {
            if (!item.is_object())
                invalid("a service must be an object");
            json service = json::object();
            if (item.contains("extends")) {
                if (!item["extends"].is_string() || !this->service(item["extends"].get<std::string>()))
                    invalid("\"extends\" names no known service");
                service = *this->service(item["extends"].get<std::string>());
                service.erase("transactions");
                service["transactions"] =
                    this->service(item["extends"].get<std::string>())->at("transactions");
            }
            for (const auto &[key, value] : item.items()) {
                if (key == "extends")
                    continue;
                if (key == "customization" && value.is_object() && service.contains("customization")) {
                    for (const auto &[k, v] : value.items()) {
                        if (v.is_null())
                            service["customization"].erase(k);
                        else
                            service["customization"][k] = v;
                    }
                } else if (key == "transactions" && value.is_array() && service.contains("transactions")) {
                    for (const auto &t : value) {
                        checkTransaction(t, "scenario");
                        upsertTransaction(service, t);
                    }
                } else if (value.is_null()) {
                    service.erase(key); // "name": null makes a service without a name
                } else {
                    service[key] = value;
                }
            }
            service = normalizedService(service);
            checkService(service, "scenario");
            bool replaced = false;
            for (auto &existing : _services)
                if (existing["id"] == service["id"]) {
                    existing = service;
                    replaced = true;
                }
            if (!replaced)
                _services.push_back(service);
        }
    }
    if (scenario.contains("transactions")) {
        if (!scenario["transactions"].is_array())
            invalid("\"transactions\" must be a list");
        for (const auto &t : scenario["transactions"]) {
            if (!t.is_object() || !t.contains("service") || !t["service"].is_string())
                invalid("a scenario transaction needs a \"service\" id");
            json *target = nullptr;
            for (auto &s : _services)
                if (s["id"] == t["service"])
                    target = &s;
            if (!target)
                invalid("transaction for unknown service " + t["service"].get<std::string>());
            json copy = t;
            copy.erase("service");
            checkTransaction(copy, "scenario, service " + t["service"].get<std::string>());
            upsertTransaction(*target, copy);
        }
    }
    if (scenario.contains("errors")) {
        if (!scenario["errors"].is_array())
            invalid("\"errors\" must be a list");
        std::size_t index = 0;
        for (const auto &rule : scenario["errors"]) {
            if (!rule.is_object() || !rule.contains("at") || !rule["at"].is_string() ||
                std::find(std::begin(kEntryPoints), std::end(kEntryPoints), rule["at"].get<std::string>()) ==
                    std::end(kEntryPoints))
                invalid("an error rule needs \"at\" with an entry point name");
            if (rule.contains("code") && !rule["code"].is_number_integer())
                invalid("error rule \"code\" must be a number");
            if (rule.contains("parameters") && !rule["parameters"].is_object())
                invalid("error rule \"parameters\" must be an object");
            for (const char *key : {"times", "skip", "tokenState"})
                if (rule.contains(key) && !rule[key].is_number_integer())
                    invalid(std::string("error rule \"") + key + "\" must be a number");
            for (const char *key : {"message", "service", "transaction", "operation", "raw"})
                if (rule.contains(key) && !rule[key].is_string())
                    invalid(std::string("error rule \"") + key + "\" must be text");
            json copy = rule;
            copy["_key"] = std::to_string(index++) + "-" + fnv1a(rule.dump());
            _errors.push_back(copy);
        }
    }
    if (scenario.contains("provisioned")) {
        if (!scenario["provisioned"].is_array())
            invalid("\"provisioned\" must be a list of service ids");
        for (const auto &id : scenario["provisioned"])
            if (id.is_string())
                _provisioned.push_back(id);
    }
    if (_scenarioPath)
        _policy["_scenarioDir"] = fs::absolute(*_scenarioPath).parent_path().string();
}

// An absent or non-integer value reads as 0, so a caller cannot tell it from a configured 0.
std::int64_t Catalog::policyInt(std::string_view key) const
{
    const auto it = _policy.find(std::string(key));
    return it != _policy.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// A plain number applies to every entry point. With {"initRequest": 200}, initRequest gets 200 and
// getLog gets 0.
std::int64_t Catalog::latencyFor(std::string_view entryPoint) const
{
    const auto it = _policy.find("latencyMillis");
    if (it == _policy.end())
        return 0;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_object()) {
        const auto entry = it->find(std::string(entryPoint));
        if (entry != it->end() && entry->is_number_integer())
            return entry->get<std::int64_t>();
    }
    return 0;
}

// The pointer leads into this catalog and holds only as long as the catalog lives and its services
// do not change; null means unknown id.
const json *Catalog::service(std::string_view id) const
{
    for (const auto &s : _services)
        if (s["id"].get<std::string>() == id)
            return &s;
    return nullptr;
}

const json *Catalog::transaction(const json &service, std::string_view name) const
{
    for (const auto &t : service["transactions"])
        if (t["name"].get<std::string>() == name)
            return &t;
    return nullptr;
}

// A transaction marked "default" wins wherever it stands; otherwise the first of that use case is
// taken, and null means there is none.
const json *Catalog::defaultTransaction(const json &service, std::string_view useCase) const
{
    const json *first = nullptr;
    for (const auto &t : service["transactions"]) {
        if (t["useCase"].get<std::string>() != useCase)
            continue;
        if (t.value("default", false))
            return &t;
        if (!first)
            first = &t;
    }
    return first;
}

// Writes one "key = value" line per entry. References are resolved on each call, so a text with
// "@now" differs from one call to the next.
std::string Catalog::customizationText(const json &service) const
{
    std::string text;
    for (const auto &[key, value] : service["customization"].items()) {
        const std::string v = value.get<std::string>();
        text += key;
        text += " = ";
        if (!v.empty() && v[0] == '@')
            text += resolveValue(v);
        else
            text += v;
        text += '\n';
    }
    return text;
}

json Catalog::serverConfig(const json &service) const
{
    json entry = json::object();
    if (service.contains("name"))
        entry["name"] = service["name"];
    if (service.contains("currentClientVersion"))
        entry["currentClientVersion"] = service["currentClientVersion"];
    // A ready-made clientCustomization is passed through as written, without encoding; only the
    // text built from the customization is Base64 encoded here.
    entry["clientCustomization"] = service.contains("clientCustomization")
                                       ? service["clientCustomization"].get<std::string>()
                                       : base64Encode(customizationText(service));
    entry["url"] = "https://" + service["host"].get<std::string>();
    // Applied last so that it can override the fields above or, with null, remove them: {"url":
    // null} leaves the entry without a url.
    for (const auto &[key, value] : service["extra"].items()) {
        if (value.is_null())
            entry.erase(key);
        else
            entry[key] = value;
    }
    return entry;
}

std::string Catalog::displayName(const json &service)
{
    if (service.contains("name") && service["name"].is_string())
        return service["name"].get<std::string>();
    return service["host"].get<std::string>();
}

// Understands "@now" with an optional offset, "@random", "@file:PATH" and "@" plus an embedded
// file's name; file contents come back as Base64. Text that fits none of these is returned
// unchanged, including its "@".
std::string Catalog::resolveValue(const std::string &value) const
{
    if (value.size() < 2 || value[0] != '@')
        return value;
    const std::string ref = value.substr(1);
    if (ref.rfind("now", 0) == 0) {
        std::int64_t seconds = nowMillis() / 1000;
        // For "@now-3600" the sign is at index 3 and the digits start at 4, giving the time one
        // hour ago in seconds. "@now+" has no digits and is returned as it stands, as is
        // "@nowhere".
        if (ref.size() > 4 && (ref[3] == '+' || ref[3] == '-') && isDecimal(ref.substr(4))) {
            const std::int64_t delta = std::stoll(ref.substr(4));
            seconds += ref[3] == '+' ? delta : -delta;
        } else if (ref != "now") {
            return value;
        }
        return std::to_string(seconds);
    }
    if (ref == "random")
        return randomHex(6);
    if (ref.rfind("file:", 0) == 0) {
        fs::path path = ref.substr(5);
        // Without a scenario there is no such folder, and a relative path is left to the working
        // directory.
        if (path.is_relative() && _policy.contains("_scenarioDir"))
            path = fs::path(_policy["_scenarioDir"].get<std::string>()) / path;
        const auto bytes = readFile(path);
        // Unlike an unknown embedded name, an unreadable file is an error.
        if (!bytes)
            throw EngineError(code::kExceptionCaught, "Scenario picture cannot be read: " + path.string());
        return base64Encode(*bytes);
    }
    if (const auto bytes = embeddedFile(ref))
        return base64Encode(*bytes);
    return value;
}

json Catalog::prepareFields(const json &items, const std::map<std::string, std::string> &placeholders) const
{
    json out = json::array();
    // Works on a copy of each item, so the catalog's own definition keeps its references and
    // placeholders for the next use.
    for (json item : items) {
        if (item.is_object()) {
            for (const char *key : {"label", "value"}) {
                if (!item.contains(key) || !item[key].is_string())
                    continue;
                // Resolved before placeholders go in, so an inserted text that starts with "@" is
                // kept literally and cannot name a file.
                std::string text = resolveValue(item[key].get<std::string>());
                for (const auto &[name, replacement] : placeholders) {
                    const std::string token = "{" + name + "}";
                    // The search goes on behind the inserted text, so a replacement containing its
                    // own placeholder, such as "{x}!" for x, does not loop forever. Names are
                    // handled in sorted order, so a text inserted for "a" that contains "{b}" is
                    // still expanded.
                    for (std::size_t pos = text.find(token); pos != std::string::npos;
                         pos = text.find(token, pos + replacement.size()))
                        text.replace(pos, token.size(), replacement);
                }
                item[key] = text;
            }
        }
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace tarvossa::sim
