// The state directory shared by processes: every change made between two calls, by another process or by
// hand, is seen at the next call; damaged state files are kept aside. A service that extends a built-in
// one unchanged gives the built-in one's configuration entry.
#include "engine_test.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <set>

using namespace enginetest;

namespace {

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

// The name under which the engine sets a damaged state file aside at the time (milliseconds since 1970).
std::string damagedName(std::int64_t millis)
{
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis % 1000));
    return std::string("state.json.damaged-") + stamp;
}

// "state.json.damaged-" with the time as 20260101T120000.000Z, then perhaps "-" and a number.
bool isDamagedName(const std::string &name)
{
    const std::string prefix = "state.json.damaged-";
    const std::string form = "########T######.###Z";
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + form.size())
        return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = name[prefix.size() + i];
        if (form[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != form[i])
            return false;
    }
    const std::string rest = name.substr(prefix.size() + form.size());
    return rest.empty() ||
           (rest.size() > 1 && rest[0] == '-' &&
            std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c); }));
}

std::int64_t nowMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

ENGINE_TEST(every_damaged_state_file_is_kept)
{
    Engine engine;
    const std::string first = "{\"version\": 1, \"keys\": [";
    const std::string second = "not JSON";
    overwrite(stateFile(), first);
    CHECK_OK(engine.open());

    // Damaged again while the names of the next two seconds are taken, as by files set aside within the
    // same millisecond: the engine picks a free name.
    std::set<std::string> taken;
    const std::int64_t start = nowMillis();
    for (std::int64_t millis = start; millis < start + 2000; ++millis) {
        if (std::filesystem::exists(home() / damagedName(millis)))
            continue; // the first copy, set aside within this millisecond
        taken.insert(damagedName(millis));
        overwrite(home() / damagedName(millis), "taken");
    }
    overwrite(stateFile(), second);
    CHECK_OK(engine.open());

    std::multiset<std::string> kept;
    for (const auto &entry : std::filesystem::directory_iterator(home())) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("state.json.", 0) != 0)
            continue;
        CHECK(isDamagedName(file));
        if (taken.count(file))
            CHECK_EQ(readText(entry.path()), std::string("taken"));
        else
            kept.insert(readText(entry.path()));
    }
    CHECK_EQ(kept.size(), std::size_t{2});
    CHECK_EQ(kept.count(first), std::size_t{1});
    CHECK_EQ(kept.count(second), std::size_t{1});
}

ENGINE_TEST(changes_between_calls_are_seen)
{
    CHECK_EQ(stateText("nordbank").size(), stateText("civitas").size());
    Engine engine;
    overwrite(stateFile(), stateText("nordbank"));
    engine.open();
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"});
    CHECK_EQ(servers(engine), std::vector<std::string>{"nordbank"}); // unchanged between the calls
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

    // With a scenario whose services are the built-in ones unchanged.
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
