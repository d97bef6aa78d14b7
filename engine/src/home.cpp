#include "home.h"

#include "codec.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace tarvossa::sim {
namespace {

constexpr std::uintmax_t kLogRotateBytes = 1024U * 1024U;
// The journal is kept as the client keeps its log: at most this many bytes, the oldest lines dropped.
constexpr std::uintmax_t kJournalMaxBytes = 4'999'999;

[[noreturn]] void throwErrno(const std::string &what, const fs::path &path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

void writeAll(int fd, const std::string &content, const fs::path &path)
{
    const char *p = content.data();
    std::size_t left = content.size();
    // write may take fewer bytes than offered: if it takes 4 of 10, p moves on by 4 and the loop
    // offers the remaining 6.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot write", path);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void appendLine(const fs::path &path, const std::string &line)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throwErrno("cannot open", path);
    try {
        // The newline is joined on first so that line and terminator normally reach the file in a
        // single write.
        writeAll(fd, line + "\n", path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// The "X.json" files of a devices directory (regular files, or symbolic links to them), in name order.
std::vector<Device> loadDeviceDir(const fs::path &dir)
{
    std::vector<Device> out;
    std::error_code ec;
    // With an error code instead of exceptions, a missing directory simply gives an empty list.
    for (fs::directory_iterator entry(dir, ec), end; !ec && entry != end; entry.increment(ec)) {
        if (!entry->is_regular_file(ec) || entry->path().extension() != ".json")
            continue;
        const auto text = readFile(entry->path());
        if (!text)
            continue;
        json key = json::parse(*text, nullptr, false);
        if (key.is_discarded() || !key.is_object() || !key.contains("tokenType") || !key.contains("tokenId"))
            continue; // not ours, or half-edited by hand: ignored
        out.push_back(Device{entry->path(), std::move(key), false});
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const Device &a, const Device &b) { return a.file < b.file; });
    return out;
}

} // namespace

void writeFileAtomic(const fs::path &path, const std::string &content)
{
    fs::path tmp = path;
    // The temporary file sits beside its target because rename can't cross file systems. Its
    // suffix also hides leftovers from loadDeviceDir: "X.json.tmp-4711-..." no longer has the
    // extension ".json".
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + randomHex(4);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throwErrno("cannot create", tmp);
    try {
        writeAll(fd, content, tmp);
        // The content must reach the disk before the rename, or a crash could leave the final name
        // on an incomplete file.
        if (::fsync(fd) != 0)
            throwErrno("cannot flush", tmp);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // unlink may change errno, so the reason rename failed is kept for throwErrno.
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        throwErrno("cannot replace", path);
    }
    // Flushing the directory makes the rename itself durable. The new content is already in place,
    // so a failure here is not reported.
    const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Plain system calls rather than a file stream: the first file stream of a process sets up the C++
// locale machinery, which costs more than reading the few small files of a call.
std::optional<std::string> readFile(const fs::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the end, or a read error (a directory): what was read so far
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An empty file gives an empty string, not nullopt, so loadState treats it as damaged rather
    // than absent.
    return content;
}

HomeLock::HomeLock(const fs::path &dir)
{
    // The lock has its own file because state.json is replaced by rename, and a lock on the
    // replaced file would no longer exclude anyone opening the new one.
    const fs::path file = dir / ".lock";
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0)
        throwErrno("cannot open", file);
    while (::flock(_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(_fd);
            throwErrno("cannot lock", file);
        }
    }
}

HomeLock::~HomeLock()
{
    if (_fd >= 0) {
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
}

// The first variable that is set and not empty wins: XDG_DATA_HOME=/data gives /data/tarvossa-sim,
// whereas TARVOSSA_SIM_HOME is used unchanged.
fs::path Home::defaultDir()
{
    if (const char *dir = std::getenv("TARVOSSA_SIM_HOME"); dir && *dir)
        return fs::path(dir);
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "tarvossa-sim";
    if (const char *home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tarvossa-sim";
    return fs::temp_directory_path() / ("tarvossa-sim-" + std::to_string(::getuid()));
}

Home::Home(fs::path dir) : _dir(std::move(dir))
{
    fs::create_directories(_dir);
    fs::create_directories(removedDir());
}

// Also the template for loadState's repair: a key added here appears in older state files when
// they are next loaded.
json emptyState()
{
    return json{{"version", 1},
                {"keys", json::array()},
                {"slots", json::object()},
                {"accounts", json::object()},
                {"provisioned", json::array()},
                {"injections", json::object()}};
}

void Home::setAside(const fs::path &file) const
{
    // state.json.damaged-20260101T120000.000Z, with "-1", "-2", ... when that name is taken: each damaged
    // file is kept. The callers hold the HomeLock, so no other engine takes the free name meanwhile.
    const std::string now = isoTime(nowMillis());
    std::string stamp = now;
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path aside = base;
    // symlink_status doesn't follow links, so a dangling link counts as a taken name too.
    for (int n = 1; fs::exists(fs::symlink_status(aside)); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        appendLog(now + " WARNING state: damaged state file could not be set aside: " + ec.message());
    else
        appendLog(now + " WARNING state: damaged state file set aside as " + aside.string());
}

json Home::loadState() const
{
    const fs::path file = stateFile();
    const auto text = readFile(file);
    if (!text)
        return emptyState();
    json state = json::parse(*text, nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        setAside(file);
        return emptyState();
    }
    const json defaults = emptyState();
    // Only top-level presence and type are checked: "keys" holding an object becomes an empty
    // array, while unknown keys stay.
    for (const auto &[key, value] : defaults.items())
        if (!state.contains(key) || state[key].type() != value.type())
            state[key] = value;
    return state;
}

void Home::saveState(const json &state) const
{
    writeFileAtomic(stateFile(), state.dump(2) + "\n");
}

std::vector<Device> Home::loadDevices() const
{
    return loadDeviceDir(devicesDir());
}

std::vector<Device> Home::loadRemovedDevices() const
{
    return loadDeviceDir(removedDir());
}

void Home::saveDevice(const Device &device) const
{
    writeFileAtomic(device.file, device.key.dump(2) + "\n");
}

void Home::appendJournal(const json &line) const
{
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() + 1 > kJournalMaxBytes) {
        // A line that alone would fill the journal keeps its call's record without the arguments.
        json shortened = line;
        shortened["args"] = json{{"omitted", true}, {"length", text.size()}};
        text = shortened.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    appendLine(journalFile(), text);
    shrinkJournal();
}

void Home::shrinkJournal() const
{
    const fs::path file = journalFile();
    struct stat info = {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) <= kJournalMaxBytes)
        return;
    const auto data = readFile(file);
    if (!data || data->size() <= kJournalMaxBytes)
        return;
    // As many whole lines from the front as needed, in one rewrite that readers see whole or not at all.
    const std::size_t excess = data->size() - kJournalMaxBytes;
    const std::size_t lineEnd = data->find('\n', excess - 1);
    std::string rest = lineEnd == std::string::npos ? std::string() : data->substr(lineEnd + 1);
    writeFileAtomic(file, rest);
}

void Home::appendLog(const std::string &line) const
{
    struct stat info = {};
    if (::stat(logFile().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) > kLogRotateBytes) {
        std::error_code ec;
        fs::path old = logFile();
        old += ".1";
        // One older log is kept, since the rename overwrites the previous ".1". If it fails,
        // logging continues in the large file.
        fs::rename(logFile(), old, ec);
    }
    appendLine(logFile(), line);
}

void Home::reset() const
{
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(_dir, ec)) {
        // Removing the lock file would let another process create and lock a new one while the old
        // lock is still held.
        if (entry.path().filename() == ".lock")
            continue;
        fs::remove_all(entry.path(), ec);
    }
    fs::create_directories(removedDir());
}

} // namespace tarvossa::sim
