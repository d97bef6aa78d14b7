// What one process's engine keeps from call to call, and what other processes change in the state
// directory meanwhile: the engine keeps the parsed state and the list of inserted devices only while
// their files stay the same, so every change made between two calls is seen at the next one. It makes
// the built-in configuration entries once per process; they are the ones a call would make.
#include "engine_test.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace enginetest;

namespace {

// Longer than the time after which the engine trusts a file's time stamps to show its next change:
// what it reads after this it keeps.
void letFilesSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(3300));
}

std::filesystem::path stateFile()
{
    return home() / "state.json";
}

// A state that provisions the one service; the texts for "nordbank" and "civitas" have the same size.
std::string stateText(const std::string &service)
{
    std::string text = json{{"version", 1}, {"provisioned", json::array({service})}}.dump();
    if (service == "civitas")
        text += ' ';
    return text;
}

// Rewrites the file in place (same inode), as an editor or a script might.
void overwrite(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> servers(const Engine &engine)
{
    const json answer = engine.call("getEncodedConfig");
    std::vector<std::string> ids;
    if (answer.contains("data") && answer["data"].contains("server"))
        for (const auto &[id, entry] : answer["data"]["server"].items())
            ids.push_back(id);
    return ids;
}

bool listed(const Engine &engine, const std::string &tokenId)
{
    const json list = engine.tokenList(0);
    for (const auto &token : list.value("tokenList", json::array()))
        if (token["tokenId"] == tokenId)
            return true;
    return false;
}

} // namespace

ENGINE_TEST(changes_between_calls_are_seen)
{
    CHECK_EQ(stateText("nordbank").size(), stateText("civitas").size());
    Engine engine;
    overwrite(stateFile(), stateText("nordbank"));
    letFilesSettle();
    engine.open();
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"});
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"}); // the state kept from the call before
    CHECK(!listed(engine, "STICK0001"));

    // The same file and size, other content.
    overwrite(stateFile(), stateText("civitas"));
    CHECK_EQ(servers(engine), std::vector<std::string>{"civitas"});
    // ... and changed again at once, within the same second.
    overwrite(stateFile(), stateText("nordbank"));
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"});

    // Another process provisions a service and inserts a key.
    CHECK_EQ(sim({"provision", "--service", "tarvossa-portal"}).status, 0);
    CHECK_EQ(servers(engine), (std::vector<std::string>{"nordbank", "tarvossa-portal"}));
    CHECK_EQ(sim({"insert-usb", "--type", "20000001", "--id", "STICK0001"}).status, 0);
    CHECK(listed(engine, "STICK0001"));
    CHECK_EQ(sim({"remove-usb", "--id", "STICK0001"}).status, 0);
    CHECK(!listed(engine, "STICK0001"));
}

ENGINE_TEST(a_replaced_state_file_with_the_old_times_is_seen)
{
    Engine engine;
    overwrite(stateFile(), stateText("nordbank"));
    letFilesSettle();
    engine.open();
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"});

    // A copy with other content and the old file's times put in its place (as "cp -p" and a rename
    // would): same size, same modification time.
    struct stat before = {};
    CHECK_EQ(::stat(stateFile().c_str(), &before), 0);
    const std::filesystem::path copy = home() / "state.json.copy";
    overwrite(copy, stateText("civitas"));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    CHECK_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    std::filesystem::rename(copy, stateFile());
    struct stat after = {};
    CHECK_EQ(::stat(stateFile().c_str(), &after), 0);
    CHECK_EQ(after.st_size, before.st_size);
    CHECK(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);

    CHECK_EQ(servers(engine), std::vector<std::string>{"civitas"});
}

ENGINE_TEST(built_in_configuration_is_the_one_a_call_makes)
{
    Engine engine;
    engine.open();
    for (const char *service : {"nordbank", "civitas", "tarvossa-portal"})
        CHECK_EQ(sim({"provision", "--service", service}).status, 0);
    const std::string builtIn = engine.text("getEncodedConfig", nullptr, nullptr, 0);
    CHECK_EQ(json::parse(builtIn)["data"]["server"].size(), std::size_t{3});

    // With a scenario the entries are made at every call; these services are the built-in ones unchanged.
    json services = json::array();
    for (const char *service : {"nordbank", "civitas", "tarvossa-portal"})
        services.push_back(json{{"extends", service}, {"id", service}});
    useScenario(json{{"services", services}});
    CHECK_EQ(engine.text("getEncodedConfig", nullptr, nullptr, 0), builtIn);
}

int main()
{
    return runAll();
}
