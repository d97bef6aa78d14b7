// A small harness for the stand-in engine's tests: loads libtarvossa_capi.so by path and looks the
// entry points up by name (as the client does), runs tarvossa-sim, and checks with CHECK macros.
// Each test executable gets its own TARVOSSA_SIM_HOME (tests/run_test sets a fresh one; without it a
// temporary directory is made here), and every test case starts from a reset state.
#pragma once

#include <stdexcept>

#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

using json = nlohmann::ordered_json;

// Test cases register themselves before main() starts, and runAll() then runs them one by one
// against the engine library and the command line tool. The two sides share no objects: they meet
// through the state directory and the scenario file, both named by environment variables that the
// library sees in this process and the tool inherits. A failed check just raises a shared counter
// and lets the test go on, so runAll() compares the counter before and after each case. A usual
// test opens the API, makes a link with the tool, passes it to initRequest, answers with
// processRequest and closes. The counter and the other shared values are function-local statics in
// inline functions, so all source files of an executable use the same ones.
inline int &failures()
{
    static int count = 0;
    return count;
}

// Set by runAll() before each case, so that a failure inside a shared helper is still reported
// under the running test's name.
inline std::string &currentTest()
{
    static std::string name;
    return name;
}

// Records and prints, but does not throw or stop the test.
inline void reportFailure(const char *file, int line, const std::string &what)
{
    ++failures();
    std::cerr << file << ":" << line << ": FAILED in " << currentTest() << ": " << what << "\n";
}

// The do/while form makes the macro one statement, so it also works in an if without braces. The
// test continues after a failure, so a value that later lines depend on needs its own guard.
#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::enginetest::reportFailure(__FILE__, __LINE__, #cond);                                          \
    } while (0)

// Evaluates each argument once and binds it to a reference, so a call with side effects can be
// passed in and a temporary lives until the message is built. Both values must work with == and
// with show().
#define CHECK_EQ(actual, expected)                                                                           \
    do {                                                                                                     \
        const auto &a_ = (actual);                                                                           \
        const auto &e_ = (expected);                                                                         \
        if (!(a_ == e_)) {                                                                                   \
            std::ostringstream s_;                                                                           \
            s_ << #actual << " == " << #expected << "\n    actual:   " << ::enginetest::show(a_)             \
               << "\n    expected: " << ::enginetest::show(e_);                                              \
            ::enginetest::reportFailure(__FILE__, __LINE__, s_.str());                                       \
        }                                                                                                    \
    } while (0)

// An answer must fail with the code.
#define CHECK_ERROR(answer, code)                                                                            \
    do {                                                                                                     \
        const json &r_ = (answer);                                                                           \
        if (!(r_.is_object() && r_.value("success", true) == false && r_.contains("error") &&                \
              r_["error"].value("errorCode", 0) == (code))) {                                                \
            ::enginetest::reportFailure(__FILE__, __LINE__,                                                  \
                                        "expected error " + std::to_string(code) + ", got " + r_.dump());    \
        }                                                                                                    \
    } while (0)

// Stricter than reading "success" alone: a missing "success" counts as false, and an answer that
// also holds an "error" fails. Text that was not JSON arrives as {"notJson": ...} and fails too,
// with the text in the message.
#define CHECK_OK(answer)                                                                                     \
    do {                                                                                                     \
        const json &r_ = (answer);                                                                           \
        if (!(r_.is_object() && r_.value("success", false) == true && !r_.contains("error")))                \
            ::enginetest::reportFailure(__FILE__, __LINE__, "expected success, got " + r_.dump());           \
    } while (0)

// Picks the form at compile time. JSON and string lists are dumped as JSON, which keeps quotes and
// escapes visible; other types need a stream operator <<.
template <typename T>
std::string show(const T &value)
{
    if constexpr (std::is_same_v<T, json>) {
        return value.dump();
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return json(value).dump();
    } else {
        std::ostringstream s;
        s << value;
        return s.str();
    }
}

// The engine library, opened by path; entry points found by name.
class Engine
{
public:
    // Exits with status 2 when the library cannot be loaded, since no test could run without it.
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a test, and
    // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries.
    Engine()
    {
        _handle = dlopen(TARVOSSA_CAPI_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) {
            std::cerr << "cannot load " << TARVOSSA_CAPI_PATH << ": " << dlerror() << "\n";
            std::exit(2);
        }
    }
    ~Engine() { dlclose(_handle); }
    // Not copyable, because the destructor closes the handle and a copy would close it a second
    // time.
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Calls an entry point with zero, one or two C strings and copies the result at once, so tests
    // hold no pointer into the library. A null result becomes "<null>", which differs from an
    // empty answer.
    std::string text(const char *name, const char *a = nullptr, const char *b = nullptr, int argc = -1) const
    {
        void *symbol = dlsym(_handle, name);
        if (!symbol) {
            std::cerr << "entry point missing: " << name << "\n";
            std::exit(2);
        }
        // With argc left at -1 the count follows from the pointers that are not null, so text("f",
        // "x") calls with one argument. Passing null on purpose needs an explicit argc, as the
        // pointers alone would then mean fewer arguments.
        const int count = argc >= 0 ? argc : (b ? 2 : (a ? 1 : 0));
        const char *result = nullptr;
        // dlsym gives an untyped address, so nothing checks these casts. The count must match the
        // entry point's real parameters, or the call is undefined.
        if (count == 0)
            result = reinterpret_cast<const char *(*)()>(symbol)();
        else if (count == 1)
            result = reinterpret_cast<const char *(*)(const char *)>(symbol)(a);
        else
            result = reinterpret_cast<const char *(*)(const char *, const char *)>(symbol)(a, b);
        return result ? std::string(result) : std::string("<null>");
    }

    // Calls and parses; a text that is not JSON becomes {"notJson": text}.
    json call(const char *name) const { return parse(text(name, nullptr, nullptr, 0)); }
    json call(const char *name, const std::string &a) const
    {
        return parse(text(name, a.c_str(), nullptr, 1));
    }
    json call(const char *name, const json &a) const { return call(name, a.dump()); }
    json call(const char *name, const std::string &a, const std::string &b) const
    {
        return parse(text(name, a.c_str(), b.c_str(), 2));
    }
    // Passes null for each of argc arguments, to test how an entry point answers to it.
    json callNull(const char *name, int argc) const { return parse(text(name, nullptr, nullptr, argc)); }

    json open() const { return call("getUnprovisionedApi"); }
    json close() const { return call("closeApi"); }

    static json clientInformation()
    {
        return json{{"clientName", "test-host"}, {"proxy", ""}, {"noproxy", ""}};
    }

    // Opens a request through a link made by tarvossa-sim; returns the initRequest answer.
    json initRequest(const std::string &link) const
    {
        return call("initRequest", linkParameter(link), clientInformation().dump());
    }

    // A null types argument leaves the filter's "tokenTypes" out altogether, which is different
    // from sending an empty list.
    json tokenList(int state, const json &types = nullptr) const
    {
        json filter{{"tokenState", state}};
        if (!types.is_null())
            filter["tokenTypes"] = types;
        return call("getTokenList", filter);
    }

    // The identifier that the engine offers for a new key of the type (non-personalized list).
    std::string newKeyId(int type) const
    {
        // The list is copied into a json of its own, which the loop keeps alive. A reference into
        // the temporary answer would dangle in the loop body before C++23.
        for (const auto &t : json((tokenList(1))["tokenList"]))
            if (t["tokenType"] == type)
                return t["tokenId"].get<std::string>();
        return "";
    }

    static std::string linkParameter(const std::string &link)
    {
        const auto pos = link.find("p=");
        return pos == std::string::npos ? link : link.substr(pos + 2);
    }

private:
    // Does not throw on bad JSON: the text is wrapped, so a check on the answer fails and shows
    // what the engine really returned.
    static json parse(const std::string &text)
    {
        json parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded())
            return json{{"notJson", text}};
        return parsed;
    }

    void *_handle = nullptr;
};

// The status stays -1 when the tool could not be started or did not exit by itself, for example
// when a signal ended it.
struct Run
{
    int status = -1;
    std::string out;
};

// Runs tarvossa-sim with the arguments (each quoted for the shell).
inline Run sim(const std::vector<std::string> &args)
{
    std::string command = "'" TARVOSSA_SIM_PATH "'";
    for (const auto &arg : args) {
        // Inside single quotes the shell leaves everything alone but the quote itself, which is
        // closed, escaped and opened again: it's becomes 'it'\''s'.
        std::string quoted = "'";
        for (const char c : arg)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " " + quoted + "'";
    }
    // Error messages land in the same text as the normal output, so tests can check both. It also
    // means that out is a clean result just when the status is 0.
    command += " 2>&1";
    Run run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    // Read to the end before pclose(), as the tool would stall on a full pipe if nobody emptied
    // it.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// With a transaction name the use case is not passed on, because the name already decides it. On
// failure the tool's message is printed and also returned as if it were a link, so the test goes
// on and fails at a later check.
inline std::string requestLink(const std::string &service, const std::string &useCase,
                               const std::string &transaction = "")
{
    std::vector<std::string> args{"request", "--service", service, "--use-case", useCase};
    if (!transaction.empty())
        args = {"request", "--service", service, "--transaction", transaction};
    const Run run = sim(args);
    if (run.status != 0)
        std::cerr << "tarvossa-sim request failed: " << run.out;
    return trimmed(run.out);
}

// Needs the variable to be set, as a path cannot be made from a null pointer. runAll() sees to
// that before the first test.
inline std::filesystem::path home()
{
    return std::getenv("TARVOSSA_SIM_HOME");
}

// A file that cannot be opened gives an empty text, so a missing journal reads as one without
// calls.
inline std::string readText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parses line by line in the order written. A line that is not JSON throws, which runAll() reports
// as a failure of the test.
inline std::vector<json> journal()
{
    std::vector<json> lines;
    std::istringstream in(readText(home() / "journal.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(json::parse(line));
    return lines;
}

// A directory for the test's own files, outside the state directory (which "reset" empties).
inline std::filesystem::path scratch()
{
    static const std::filesystem::path dir = [] {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. The
        // directory is made once, at first use, and stays the same for the rest of the process.
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        const char *made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : "/tmp");
    }();
    return dir;
}

// Writes a scenario file and makes it the engine's scenario (null: none).
inline void useScenario(const json &scenario)
{
    if (scenario.is_null()) {
        unsetenv("TARVOSSA_SIM_SCENARIO");
        return;
    }
    // The counter gives each scenario a file of its own, so setting a new one does not overwrite
    // an earlier one.
    static int count = 0;
    const auto path = scratch() / ("scenario-" + std::to_string(++count) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the variable points to it.
    std::ofstream(path) << scenario.dump(2);
    setenv("TARVOSSA_SIM_SCENARIO", path.c_str(), 1);
}

// The request's fields with values set by name (other values kept).
inline json fill(const json &fields, const std::map<std::string, std::string> &values)
{
    json out = json::array();
    // Taken by value on purpose: the copy is changed and the caller's fields stay as they were.
    // Names in values that match no field are ignored, and entries without a text name pass
    // through unchanged.
    for (json field : fields) {
        if (field.is_object() && field.contains("name") && field["name"].is_string()) {
            const auto it = values.find(field["name"].get<std::string>());
            if (it != values.end())
                field["value"] = it->second;
        }
        out.push_back(field);
    }
    return out;
}

// The name parameter exists because keys of type 10000002 are sent "password" where the others get
// "pin".
inline json pinInput(const std::string &pin, const std::string &name = "pin")
{
    return json::array({json{{"type", "_password_"},
                             {"name", name},
                             {"label", "PIN"},
                             {"readOnly", false},
                             {"optional", false},
                             {"value", pin}}});
}

inline json instructions(const json &userInput, const json &tokenInput, int type, const std::string &id)
{
    return json{{"userInput", userInput},
                {"tokenInput", tokenInput},
                {"selectedToken", {{"tokenId", id}, {"tokenType", type}, {"tokenName", "Test key"}}}};
}

// Values that pass the demo registrations' checks.
inline std::map<std::string, std::string> registrationValues(const std::string &service)
{
    if (service == "civitas")
        return {{"accountId", "12345678"}, {"fullName", "Erika Muster"}, {"birthDate", "315532800"}};
    if (service == "tarvossa-portal")
        return {{"accountId", "portal.user"}};
    // Serves for any other service.
    return {{"accountId", "max.m"}, {"email", "max@example.org"}};
}

// Registers a new key of the type at the service (use case register); returns the new key's id.
inline std::string registerNewKey(const Engine &engine, const std::string &service, int type,
                                  const std::string &pin)
{
    engine.open();
    const json init = engine.initRequest(requestLink(service, "register"));
    const std::string id = engine.newKeyId(type);
    const json fields = fill(init["transactionData"]["dataFields"], registrationValues(service));
    // The key's id must be the one the engine offered in the list above, so the list is asked for
    // before the registration is sent.
    const json answer =
        engine.call("processRequest",
                    instructions(fields, pinInput(pin, type == 10000002 ? "password" : "pin"), type, id));
    // Closed before the result is looked at, so a failed registration does not leave the API open
    // for the next step.
    engine.close();
    if (!answer.value("success", false)) {
        std::cerr << "registration failed: " << answer.dump() << "\n";
        return "";
    }
    // The id comes from the answer, not from the offer, so callers work with the one the engine
    // reports.
    return answer["transactionData"]["allowedToken"]["tokenId"].get<std::string>();
}

// Opens an authentication at the service and answers it with the key; the API stays open.
inline json authenticate(const Engine &engine, const std::string &service, int type, const std::string &id,
                         const json &tokenInput)
{
    // Closes first in case an earlier step left the API open. It is not closed at the end, so the
    // caller can go on with the answer and has to close it itself.
    engine.close();
    engine.open();
    const json init = engine.initRequest(requestLink(service, "authenticate"));
    return engine.call("processRequest",
                       instructions(init["transactionData"]["dataFields"], tokenInput, type, id));
}

// Neither opens nor closes the API, so the caller must have it open. The engine's answer is
// returned unchecked, which lets tests expect an error such as a wrong old PIN.
inline json changePin(const Engine &engine, int type, const std::string &id, const std::string &oldPin,
                      const std::string &newPin)
{
    json fields = json::array(
        {json{{"type", "_password_"}, {"name", "oldPin"}, {"label", "Old PIN"}, {"value", oldPin}},
         json{{"type", "_password_"}, {"name", "newPin"}, {"label", "New PIN"}, {"value", newPin}}});
    // This type uses other field names for the same two values. The order stays old, then new; the
    // labels are not changed.
    if (type == 10000002) {
        fields[0]["name"] = "oldPassword";
        fields[1]["name"] = "newPassword";
    }
    return engine.call(
        "callOperation",
        json{{"operation", "TO_CHANGEPIN"}, {"tokenType", type}, {"tokenId", id}, {"dataFields", fields}});
}

struct TestCase
{
    const char *name;
    std::function<void()> body;
};

// A function-local static is created at the first call, so it exists whenever a Register object of
// any source file is built before main(). A global vector might not yet be constructed at that
// point.
inline std::vector<TestCase> &registry()
{
    static std::vector<TestCase> cases;
    return cases;
}

// Its constructor does the registering, as a side effect of defining a static object. Cases in one
// source file run in the order they are written; the order between source files is not fixed.
struct Register
{
    Register(const char *name, std::function<void()> body) { registry().push_back({name, std::move(body)}); }
};

// Declares the function, registers it under its own name and then opens its definition, so the
// body follows the macro directly. The name must be unique within a source file.
#define ENGINE_TEST(name)                                                                                    \
    static void name();                                                                                      \
    static const ::enginetest::Register register_##name(#name, name);                                        \
    static void name()

// Runs every registered test case from a reset state; prints "N passed, N failed".
inline int runAll()
{
    // An empty value counts as unset. The directory is made before the first call of sim() and put
    // into the environment, so that the tool and the library use the same one.
    if (!std::getenv("TARVOSSA_SIM_HOME") || !*std::getenv("TARVOSSA_SIM_HOME")) {
        char pattern[] = "/tmp/tarvossa-sim-test-XXXXXX";
        const char *dir = mkdtemp(pattern);
        if (!dir)
            return 2;
        setenv("TARVOSSA_SIM_HOME", dir, 1);
    }
    int passed = 0;
    int failed = 0;
    for (const auto &test : registry()) {
        currentTest() = test.name;
        // Cleared before the reset, because the tool loads its catalog, and with it the scenario,
        // ahead of running any command. A scenario left over from the last test could otherwise
        // disturb the reset.
        unsetenv("TARVOSSA_SIM_SCENARIO");
        sim({"reset"});
        // Comparing counts lets one test have several failed checks and still count once: 3 before
        // and 5 after is one failed test.
        const int before = failures();
        try {
            test.body();
        } catch (const std::exception &e) {
            reportFailure(__FILE__, __LINE__, std::string("exception: ") + e.what());
        }
        if (failures() == before) {
            ++passed;
            std::cout << "PASS " << test.name << "\n";
        } else {
            ++failed;
            std::cout << "FAIL " << test.name << "\n";
        }
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    // 0 when no test failed and 1 otherwise, while the status 2 above means that the tests could
    // not start.
    return failed == 0 ? 0 : 1;
}

} // namespace enginetest
