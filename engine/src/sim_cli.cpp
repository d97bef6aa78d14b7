// tarvossa-sim: drives the stand-in engine's state from the command line (request links, inserted
// USB keys and health card, journal, keys, reset). See engine/README.md.
#include "catalog.h"
#include "codec.h"
#include "home.h"
#include "keys.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarvossa::sim;

namespace {

// Each run parses the command line, loads the catalog and runs one command, which prints its
// result to standard output and returns the exit status. Commands that only read the catalog are
// dispatched before a Home exists; the others share state on disk through it. The ones that change
// keys, devices or the journal hold a HomeLock from before their first read until their last
// write, so a check such as "already inserted" still holds when the file is written. Inserting and
// removing a device moves its file between the devices and removed directories, which is how a key
// keeps its state. Errors end in fail(), with status 2 for a wrong command line and 1 for most
// others.
constexpr const char *kUsage = R"(Usage: tarvossa-sim [--home DIR] [--scenario FILE] COMMAND [OPTIONS]

The stand-in Tarvossa engine's tool. State directory: --home, else TARVOSSA_SIM_HOME, else
$XDG_DATA_HOME/tarvossa-sim. Scenario: --scenario, else TARVOSSA_SIM_SCENARIO.

Commands:
  request --service ID (--use-case UC | --transaction NAME) [--host HOST]
                      print a request link s-kyv://request?p=...
  services            one line per service: its id, a tab, its name
  transactions [--service ID]
                      one line per transaction: service, name, use case
  config [--service ID]
                      the server configuration of every (or one) service, as JSON
  provision --service ID
                      make the service part of getEncodedConfig's answer
  insert-usb --type 20000001|20000003|20000004 [--id ID] [--reader NAME] [--name LABEL]
             [--pin PIN] [--puk PUK]
                      insert a USB key (PIN 123456 and PUK 12345678 unless given; a key removed
                      before comes back as it was unless --pin or --puk is given); prints its id
  remove-usb [--id ID]
                      remove an inserted USB key (the only one when --id is left out)
  insert-card [--id ID] [--reader NAME] [--pin PIN]
                      insert the electronic health card (PIN 123456 unless given)
  remove-card         remove the inserted health card
  tokens [--json]     the engine's keys: type, id, state, services
  journal [--clear]   print (or empty) the call journal, one JSON line per call
  log                 print the engine's log file
  home                print the state directory
  reset               delete all state: keys, accounts, devices, journal, log
)";

// The command line after parsing. Option names are stored without their leading "--" and are not
// checked against the command, so each command looks up just the ones it knows.
struct Args
{
    // Stays empty until the first argument that is neither an option nor an option's value;
    // parse() also uses that to tell whether --home and --scenario are still global.
    std::string command;
    // A repeated option keeps its last value.
    std::map<std::string, std::string> options;
    std::vector<std::string> flags;
};

// Ends the process through std::exit, so callers can use a checked value right after the call
// without a return. Being [[noreturn]], it also lets functions with a result end in it. std::exit
// does not unwind the stack: local objects of the callers are not destroyed.
[[noreturn]] void fail(const std::string &message, int status = 1)
{
    std::cerr << "tarvossa-sim: " << message << "\n";
    std::exit(status);
}

// Keeps "not given" apart from "given as empty text": --pin "" yields an empty string, which the
// insert commands then refuse instead of using the default PIN.
std::optional<std::string> option(const Args &args, const std::string &name)
{
    const auto it = args.options.find(name);
    if (it == args.options.end())
        return std::nullopt;
    return it->second;
}

bool flag(const Args &args, const std::string &name)
{
    return std::find(args.flags.begin(), args.flags.end(), name) != args.flags.end();
}

// Treats an empty value like a missing one, unlike option(), and ends with status 2 in both cases.
std::string required(const Args &args, const std::string &name)
{
    const auto value = option(args, name);
    if (!value || value->empty())
        fail(args.command + " needs --" + name, 2);
    return *value;
}

// The id becomes part of a file name such as usb-ID.json, so path separators must not get in. For
// example "key_1.a" passes, while "a/b", an empty id and one of 65 characters do not.
bool safeId(const std::string &id)
{
    if (id.empty() || id.size() > 64)
        return false;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char holds
    // for bytes above 127 where char is signed.
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return id != "." && id != "..";
}

// The reference points into the catalog, so it must not outlive it; main() keeps the catalog alive
// for the whole command.
const json &serviceOrFail(const Catalog &catalog, const std::string &id)
{
    const json *service = catalog.service(id);
    if (!service)
        fail("unknown service " + id + " (see tarvossa-sim services)");
    return *service;
}

// Finds the transaction by name, or by use case through the catalog's default, then packs service,
// host, transaction name and time into the link's p parameter. When both are given the name
// decides, and the use case is just a cross-check that must agree with it.
int cmdRequest(const Args &args, const Catalog &catalog)
{
    const json &service = serviceOrFail(catalog, required(args, "service"));
    const json *transaction = nullptr;
    if (const auto name = option(args, "transaction")) {
        transaction = catalog.transaction(service, *name);
        if (!transaction)
            fail("service " + service["id"].get<std::string>() + " has no transaction " + *name);
        if (const auto useCase = option(args, "use-case"); useCase && *useCase != (*transaction)["useCase"])
            fail("transaction " + *name + " is for use case " + (*transaction)["useCase"].get<std::string>());
    } else {
        const std::string useCase = required(args, "use-case");
        // Checked apart from the lookup below so that a mistyped use case gives status 2, while a
        // known one that this service has no transaction for gives status 1.
        if (std::find(std::begin(kUseCases), std::end(kUseCases), useCase) == std::end(kUseCases))
            fail("unknown use case " + useCase +
                     " (authenticate, authorize, register, registerWithSecrets, addToken)",
                 2);
        transaction = catalog.defaultTransaction(service, useCase);
        if (!transaction)
            fail("service " + service["id"].get<std::string>() + " has no transaction for " + useCase);
    }
    // --host replaces the catalog's host in the link alone; the service entry stays as it is.
    const std::string host = option(args, "host").value_or(service["host"].get<std::string>());
    // The time goes in as whole seconds: 1700000000123 ms becomes 1700000000.
    const json p{{"s", service["id"]},
                 {"r", {{"b", "https://" + host}}},
                 {"t", (*transaction)["name"]},
                 {"c", nowMillis() / 1000}};
    std::cout << "s-kyv://request?p=" << base64Encode(p.dump(), true) << "\n";
    return 0;
}

int cmdServices(const Catalog &catalog)
{
    for (const auto &service : catalog.services()) {
        std::cout << service["id"].get<std::string>() << "\t";
        // The name is optional in the catalog. The tab is printed either way, so a script can
        // split each line into two columns.
        if (service.contains("name"))
            std::cout << service["name"].get<std::string>();
        else
            std::cout << "(no name; the client shows the host " << service["host"].get<std::string>() << ")";
        std::cout << "\n";
    }
    return 0;
}

int cmdTransactions(const Args &args, const Catalog &catalog)
{
    // The id is checked before the loop, since the loop would print nothing for an unknown service
    // and still return 0.
    const auto only = option(args, "service");
    if (only)
        serviceOrFail(catalog, *only);
    for (const auto &service : catalog.services()) {
        if (only && service["id"] != *only)
            continue;
        // The default is recognised by address: defaultTransaction() returns a pointer into the
        // same catalog that is walked here. Both loops must therefore go by reference; a copied
        // transaction would have another address and would never be marked.
        for (const auto &t : service["transactions"])
            std::cout << service["id"].get<std::string>() << "\t" << t["name"].get<std::string>() << "\t"
                      << t["useCase"].get<std::string>()
                      << (catalog.defaultTransaction(service, t["useCase"].get<std::string>()) == &t
                              ? "\tdefault"
                              : "")
                      << "\n";
    }
    return 0;
}

// The result has the same shape with and without --service: a "server" object keyed by service id,
// holding one entry when a service is chosen.
int cmdConfig(const Args &args, const Catalog &catalog)
{
    json servers = json::object();
    const auto only = option(args, "service");
    if (only)
        serviceOrFail(catalog, *only);
    for (const auto &service : catalog.services())
        if (!only || service["id"] == *only)
            servers[service["id"].get<std::string>()] = catalog.serverConfig(service);
    std::cout << json{{"server", servers}}.dump(2) << "\n";
    return 0;
}

// Can be repeated for the same service: an id already in the list is not added again, though the
// state is saved either way.
int cmdProvision(const Args &args, const Catalog &catalog, const Home &home)
{
    const json &service = serviceOrFail(catalog, required(args, "service"));
    HomeLock lock(home.dir());
    json state = home.loadState();
    // A reference into state, so the push_back below changes what saveState() writes.
    json &list = state["provisioned"];
    if (std::find(list.begin(), list.end(), service["id"]) == list.end())
        list.push_back(service["id"]);
    home.saveState(state);
    return 0;
}

// Builds the reader name for a key inserted without --reader. The index is the number of USB keys
// inserted before it, so the first key gets 0 and the next one 1.
std::string defaultReader(int type, std::size_t index)
{
    switch (type) {
    case 20000003:
        return "Microsoft Smart Card Key Storage Provider " + std::to_string(index);
    case 20000004:
        return "Tarvossa SecureStick 2 " + std::to_string(index);
    default:
        return "Tarvossa SecureStick " + std::to_string(index);
    }
}

// Either brings back a removed key with its stored state or makes a new one, then prints the id,
// which the caller needs when it was generated here. The arguments are checked before the lock is
// taken, except for empty PIN and PUK texts.
int cmdInsertUsb(const Args &args, const Catalog &catalog, const Home &home)
{
    const std::string typeText = required(args, "type");
    // The length test comes before std::stoi so that the conversion cannot overflow: eight digits
    // give at most 99999999, which fits an int. Other texts become type 0.
    const int type = isDecimal(typeText) && typeText.size() == 8 ? std::stoi(typeText) : 0;
    if (!isUsbType(type))
        fail("--type must be 20000001, 20000003 or 20000004", 2);
    const std::string id = option(args, "id").value_or(randomHex(8));
    if (!safeId(id))
        fail("--id may hold letters, digits, '-', '_' and '.' (at most 64)", 2);
    HomeLock lock(home.dir());
    const std::vector<Device> inserted = home.loadDevices();
    std::size_t usbCount = 0;
    for (const auto &device : inserted) {
        // Compares with all inserted devices, the health card included, so one id cannot be on two
        // of them at a time.
        if (device.key["tokenId"] == id)
            fail("a key with the id " + id + " is inserted already");
        if (isUsbType(device.key["tokenType"].get<int>()))
            ++usbCount;
    }
    const fs::path target = home.devicesDir() / ("usb-" + id + ".json");
    const fs::path removed = home.removedDir() / ("usb-" + id + ".json");
    // Giving a PIN or a PUK asks for a new key even when a removed one has this id. With --id k1
    // alone, an existing removed/usb-k1.json is taken back; with --id k1 --pin 111111 it is
    // replaced.
    const bool fresh = option(args, "pin") || option(args, "puk") || !fs::exists(removed);
    if (!fresh) {
        Device device{removed, json(), false};
        const auto text = readFile(removed);
        // Parsing without exceptions gives a discarded value for broken text, and an unreadable
        // file gives null. Neither is an object, so both end in the error below instead of an
        // exception.
        device.key = text ? json::parse(*text, nullptr, false) : json();
        if (!device.key.is_object() || device.key.value("tokenType", 0) != type)
            fail("the removed key " + id + " has another type; give --pin and --puk to make a new one");
        if (const auto reader = option(args, "reader"))
            device.key["readerName"] = *reader;
        // The new file is saved before the removed one is deleted. An interruption in between
        // leaves two copies rather than none.
        device.file = target;
        home.saveDevice(device);
        fs::remove(removed);
    } else {
        const std::string pin = option(args, "pin").value_or("123456");
        const std::string puk = option(args, "puk").value_or("12345678");
        if (pin.empty() || puk.empty())
            fail("--pin and --puk must not be empty", 2);
        Device device{
            target,
            newUsbKey(type, id, option(args, "reader").value_or(defaultReader(type, usbCount)),
                      option(args, "name").value_or(type == 20000003 ? "CNG Access Key" : "Tarvossa USB Key"),
                      pin, puk, catalog),
            true};
        home.saveDevice(device);
        // Drops an older removed key with the same id, as it would otherwise be listed next to the
        // new one. The error code form keeps a failed delete from turning the finished insertion
        // into an error.
        std::error_code ec;
        fs::remove(removed, ec);
    }
    std::cout << id << "\n";
    return 0;
}

// Collects the inserted USB keys first, so that a health card is neither counted nor removed.
// Without --id there must be exactly one: none gives status 1, and two or more give status 2
// because the command line has to name one.
int cmdRemoveUsb(const Args &args, const Home &home)
{
    HomeLock lock(home.dir());
    std::vector<Device> usb;
    for (auto &device : home.loadDevices())
        if (isUsbType(device.key["tokenType"].get<int>()))
            usb.push_back(device);
    // Points into usb, which must not change from here on.
    const Device *chosen = nullptr;
    if (const auto id = option(args, "id")) {
        for (const auto &device : usb)
            if (device.key["tokenId"] == *id)
                chosen = &device;
        if (!chosen)
            fail("no USB key with the id " + *id + " is inserted");
    } else if (usb.size() == 1) {
        chosen = &usb.front();
    } else {
        fail(usb.empty() ? "no USB key is inserted" : "several USB keys are inserted: give --id",
             usb.empty() ? 1 : 2);
    }
    // Moving the file keeps retry counters and registrations as they are. The name stays the same
    // because insert-usb looks for usb-ID.json in the removed directory.
    fs::rename(chosen->file, home.removedDir() / chosen->file.filename());
    std::cout << chosen->key["tokenId"].get<std::string>() << "\n";
    return 0;
}

// Works like insert-usb, but allows a single card at a time and picks an id by itself: the one
// given, else that of a removed card, else a new one.
int cmdInsertCard(const Args &args, const Catalog &catalog, const Home &home)
{
    HomeLock lock(home.dir());
    for (const auto &device : home.loadDevices())
        if (isCardType(device.key["tokenType"].get<int>()))
            fail("a health card is inserted already (" + device.key["tokenId"].get<std::string>() + ")");
    std::optional<std::string> id = option(args, "id");
    if (!id) { // the card removed last, else a new one
        // Compares file times to find the newest removed card. A file whose time cannot be read is
        // passed over, and on equal times the card met first stays chosen.
        std::optional<fs::file_time_type> newest;
        for (const auto &device : home.loadRemovedDevices()) {
            if (!isCardType(device.key["tokenType"].get<int>()))
                continue;
            std::error_code ec;
            const auto time = fs::last_write_time(device.file, ec);
            if (!ec && (!newest || time > *newest)) {
                newest = time;
                id = device.key["tokenId"].get<std::string>();
            }
        }
    }
    // Five fixed digits and fifteen random ones make an id of 20 characters.
    if (!id)
        id = "80276" + randomDigits(15);
    // Checked for ids from any of the three sources, as each of them ends up in a file name.
    if (!safeId(*id))
        fail("--id may hold letters, digits, '-', '_' and '.' (at most 64)", 2);
    const fs::path target = home.devicesDir() / ("card-" + *id + ".json");
    const fs::path removed = home.removedDir() / ("card-" + *id + ".json");
    // Giving --pin makes a new card even if a removed one has this id; otherwise the removed card
    // comes back with its stored PIN state. --reader can be used in both cases.
    if (!option(args, "pin") && fs::exists(removed)) {
        Device device{target, json(), false};
        const auto text = readFile(removed);
        device.key = text ? json::parse(*text, nullptr, false) : json();
        if (!device.key.is_object())
            fail("the removed card " + *id + " cannot be read");
        if (const auto reader = option(args, "reader"))
            device.key["readerName"] = *reader;
        home.saveDevice(device);
        fs::remove(removed);
    } else {
        const std::string pin = option(args, "pin").value_or("123456");
        if (pin.empty())
            fail("--pin must not be empty", 2);
        home.saveDevice(
            Device{target,
                   newCard(*id, option(args, "reader").value_or("Generic Smart Card Reader 0"), pin, catalog),
                   true});
        std::error_code ec;
        fs::remove(removed, ec);
    }
    std::cout << *id << "\n";
    return 0;
}

// Stops at the first card found, which suffices because insert-card refuses a second one.
int cmdRemoveCard(const Home &home)
{
    HomeLock lock(home.dir());
    for (const auto &device : home.loadDevices())
        if (isCardType(device.key["tokenType"].get<int>())) {
            fs::rename(device.file, home.removedDir() / device.file.filename());
            std::cout << device.key["tokenId"].get<std::string>() << "\n";
            return 0;
        }
    fail("no health card is inserted");
}

// Copies chosen fields by name instead of passing the whole key on, so other contents of the
// stored key do not reach the output. The status is worked out here and is not stored.
json describeKey(const json &key, const std::string &where)
{
    json out{{"tokenType", key["tokenType"]},
             {"typeName", typeName(key["tokenType"].get<int>())},
             {"tokenId", key["tokenId"]},
             {"where", where}};
    for (const char *field :
         {"readerName", "commonName", "retries", "maxRetries", "pukRetries", "maxPukRetries", "tempBlocks",
          "blockedUntil", "createdAt", "lastUsed", "registrations"})
        if (key.contains(field))
            out[field] = key[field];
    // A missing counter reads as 1, so a key without one does not count as blocked.
    const int retries = key.value("retries", 1);
    const std::int64_t until = key.value("blockedUntil", std::int64_t{0});
    // Zero retries mean a lasting block just for keys without tempBlocks; for the others the time
    // decides. With retries 0 and no tempBlocks the status is "blocked". With tempBlocks present
    // and blockedUntil a minute ahead it is "blocked for a while", and "usable" once that time has
    // passed.
    out["status"] = key.contains("retries") && retries <= 0 && !key.contains("tempBlocks") ? "blocked"
                    : until > nowMillis() ? "blocked for a while"
                                          : "usable";
    if (key.value("pukRetries", 1) <= 0)
        out["status"] = out["status"].get<std::string>() + ", PUK blocked";
    return out;
}

// Gathers keys from the state, the inserted devices and the removed ones into one array, and makes
// both output forms from it, so that JSON and text agree on the status.
int cmdTokens(const Args &args, const Home &home)
{
    // One lock covers all three reads, so the list shows a single moment.
    HomeLock lock(home.dir());
    const json state = home.loadState();
    json keys = json::array();
    for (const auto &key : state["keys"])
        keys.push_back(describeKey(key, "engine"));
    for (const auto &device : home.loadDevices())
        keys.push_back(describeKey(device.key, "inserted"));
    for (const auto &device : home.loadRemovedDevices())
        keys.push_back(describeKey(device.key, "removed"));
    if (flag(args, "json")) {
        std::cout << keys.dump(2) << "\n";
        return 0;
    }
    for (const auto &key : keys) {
        std::cout << key["tokenType"].get<int>() << "  " << key["tokenId"].get<std::string>() << "  "
                  << key["typeName"].get<std::string>() << "  [" << key["where"].get<std::string>() << ", "
                  << key["status"].get<std::string>();
        if (key.contains("retries") && key.contains("maxRetries"))
            std::cout << ", PIN retries " << key["retries"].get<int>() << "/" << key["maxRetries"].get<int>();
        std::cout << "]";
        if (key.contains("readerName"))
            std::cout << "  reader: " << key["readerName"].get<std::string>();
        // Joins the registrations as "service (account), service (account)". Missing fields become
        // empty text instead of raising an error, and a key without registrations gets no services
        // part.
        std::string services;
        for (const auto &r : key.value("registrations", json::array()))
            services += (services.empty() ? "" : ", ") + r.value("service", std::string()) + " (" +
                        r.value("accountId", std::string()) + ")";
        if (!services.empty())
            std::cout << "  services: " << services;
        std::cout << "\n";
    }
    return 0;
}

// A file that cannot be read prints nothing and still returns 0, so an empty journal or log is not
// an error for scripts.
int printFile(const fs::path &path)
{
    if (const auto text = readFile(path))
        std::cout << *text;
    return 0;
}

// Sorts the arguments into command, flags and options. The state directory and the scenario go to
// the two output parameters, because main() has to apply them before it loads anything.
Args parse(int argc, char **argv, std::optional<fs::path> &homeDir, std::optional<fs::path> &scenario)
{
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help wins wherever it stands as an argument of its own, but not as an option's value:
        // "--name help" names a key.
        if (arg == "-h" || arg == "--help" || arg == "help") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (arg.rfind("--", 0) == 0) {
            const std::string name = arg.substr(2);
            // These two take no value. A new flag has to be added here, or it would swallow the
            // argument after it.
            const bool isFlag = name == "json" || name == "clear";
            if (isFlag) {
                args.flags.push_back(name);
                continue;
            }
            if (i + 1 >= argc)
                fail("--" + name + " needs a value", 2);
            // The next argument is taken as it is, even when it starts with "--".
            const std::string value = argv[++i];
            // Global just in front of the command. In "--home /tmp/a tokens" it sets the state
            // directory; after the command it lands in the command's own options.
            if (name == "home" && args.command.empty())
                homeDir = value;
            else if (name == "scenario" && args.command.empty())
                scenario = value;
            else
                args.options[name] = value;
        } else if (args.command.empty()) {
            args.command = arg;
        } else {
            fail("unexpected argument " + arg, 2);
        }
    }
    return args;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        std::optional<fs::path> homeDir;
        std::optional<fs::path> scenario;
        const Args args = parse(argc, argv, homeDir, scenario);
        if (args.command.empty()) {
            std::cerr << kUsage;
            return 2;
        }
        // Both settings travel as environment variables, so they must be set before
        // Catalog::load() and Home::defaultDir() run. The 1 lets the command line override a value
        // already in the environment.
        if (scenario)
            ::setenv("TARVOSSA_SIM_SCENARIO", scenario->c_str(), 1);
        if (homeDir)
            ::setenv("TARVOSSA_SIM_HOME", homeDir->c_str(), 1);
        const Catalog catalog = Catalog::load();
        const std::string &c = args.command;
        if (c == "request")
            return cmdRequest(args, catalog);
        if (c == "services")
            return cmdServices(catalog);
        if (c == "transactions")
            return cmdTransactions(args, catalog);
        if (c == "config")
            return cmdConfig(args, catalog);
        // Created after the catalog commands have had their turn, so request, services,
        // transactions and config need no state directory.
        const Home home(Home::defaultDir());
        if (c == "provision")
            return cmdProvision(args, catalog, home);
        if (c == "insert-usb")
            return cmdInsertUsb(args, catalog, home);
        if (c == "remove-usb")
            return cmdRemoveUsb(args, home);
        if (c == "insert-card")
            return cmdInsertCard(args, catalog, home);
        if (c == "remove-card")
            return cmdRemoveCard(home);
        if (c == "tokens")
            return cmdTokens(args, home);
        if (c == "journal") {
            if (flag(args, "clear")) {
                // Emptied under the lock, whereas printing the journal or the log takes none.
                HomeLock lock(home.dir());
                writeFileAtomic(home.journalFile(), "");
                return 0;
            }
            return printFile(home.journalFile());
        }
        if (c == "log")
            return printFile(home.logFile());
        if (c == "home") {
            std::cout << home.dir().string() << "\n";
            return 0;
        }
        if (c == "reset") {
            HomeLock lock(home.dir());
            home.reset();
            return 0;
        }
        // No return is needed after this or in the handlers, since fail() does not come back.
        fail("unknown command " + c + " (see tarvossa-sim --help)", 2);
    } catch (const EngineError &e) {
        fail(e.what());
    } catch (const std::exception &e) {
        fail(e.what());
    }
}
