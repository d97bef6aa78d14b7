#include "home.h"

#include "codec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace tarvossa::sim {
namespace {

constexpr std::uintmax_t kLogRotateBytes = 1024U * 1024U;

// A file or directory whose last change is at least this much older than the moment it was read keeps the
// time stamps of that content until it changes again: any later change gives it a later change time,
// also on file systems that keep time stamps in steps of two seconds.
constexpr std::int64_t kSettledNanos = 3'000'000'000;

[[noreturn]] void throwErrno(const std::string &what, const fs::path &path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

void writeAll(int fd, const std::string &content, const fs::path &path)
{
    const char *p = content.data();
    std::size_t left = content.size();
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
        writeAll(fd, line + "\n", path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// Plain system calls rather than a file stream: the first file stream of a process sets up the C++
// locale machinery, which costs more than reading the few small files of a call. `info` describes the
// file as it was opened (zeroed when that is unknown).
std::optional<std::string> readFileWithInfo(const fs::path &path, struct stat &info)
{
    info = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    if (::fstat(fd, &info) != 0)
        info = {};
    else if (info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));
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
    return content;
}

std::int64_t nanos(const timespec &t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t realtimeNanos()
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanos(now);
}

// Whether a file read at `readAt` keeps its time stamps until it changes (see kSettledNanos).
bool settled(const struct stat &info, std::int64_t readAt)
{
    return readAt - std::max(nanos(info.st_mtim), nanos(info.st_ctim)) >= kSettledNanos;
}

// What a file or directory was when this process read it: a later stat with the same device, inode,
// size, modification and change times shows the same content.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t type = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    explicit FileIdentity(const struct stat &info)
        : device(info.st_dev)
        , inode(info.st_ino)
        , size(info.st_size)
        , type(info.st_mode & S_IFMT)
        , modified(nanos(info.st_mtim))
        , changed(nanos(info.st_ctim))
    {}
    bool operator==(const FileIdentity &) const = default;
};

// The names of a devices directory's key files as this process listed them last, by directory; kept
// only for a directory that had settled and held no symbolic links to key files. Adding, removing or
// renaming an entry changes the directory's times.
struct DirectoryMemo
{
    FileIdentity identity;
    std::vector<std::string> names;
};

std::mutex gDirectoryMemoMutex;

std::map<std::string, DirectoryMemo> &directoryMemos()
{
    static std::map<std::string, DirectoryMemo> memos;
    return memos;
}

// The "X.json" entries of the directory that are regular files (following symbolic links, as
// std::filesystem's is_regular_file does), in name order. Plain system calls: std::filesystem's iterator
// costs several times more for the empty or nearly empty directories read at every call.
std::vector<std::string> keyFileNames(const fs::path &dir)
{
    const std::int64_t readAt = realtimeNanos();
    struct stat info = {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    const FileIdentity identity(info);
    {
        const std::lock_guard lock(gDirectoryMemoMutex);
        auto &memos = directoryMemos();
        if (const auto it = memos.find(dir.native()); it != memos.end()) {
            if (it->second.identity == identity)
                return it->second.names;
            memos.erase(it);
        }
    }
    DIR *stream = ::opendir(dir.c_str());
    if (!stream)
        return {};
    std::vector<std::string> names;
    bool linked = false;
    while (const dirent *entry = ::readdir(stream)) {
        const std::string_view name(entry->d_name);
        // "X.json" with a stem, as fs::path::extension() sees it (".json" alone has none).
        if (name.size() <= 5 || !name.ends_with(".json"))
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            linked = true;
            struct stat target = {};
            regular = ::fstatat(::dirfd(stream), entry->d_name, &target, 0) == 0 && S_ISREG(target.st_mode);
        }
        if (regular)
            names.emplace_back(name);
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    if (!linked && settled(info, readAt)) {
        const std::lock_guard lock(gDirectoryMemoMutex);
        directoryMemos().insert_or_assign(dir.native(), DirectoryMemo{identity, names});
    }
    return names;
}

std::vector<Device> loadDeviceDir(const fs::path &dir)
{
    std::vector<Device> out;
    for (const std::string &name : keyFileNames(dir)) {
        fs::path file = dir / name;
        const auto text = readFile(file);
        if (!text)
            continue;
        json key = json::parse(*text, nullptr, false);
        if (key.is_discarded() || !key.is_object() || !key.contains("tokenType") || !key.contains("tokenId"))
            continue; // not ours, or half-edited by hand: ignored
        out.push_back(Device{std::move(file), std::move(key), false});
    }
    return out;
}

// The state as this process read it last, with the identity of the file it came from. A call takes it
// instead of reading and parsing the file again while the file's identity is the same; it is kept only
// for a regular file that had settled when it was read.
struct StateMemo
{
    std::string path;
    FileIdentity identity;
    json state;
};

std::mutex gStateMemoMutex;

std::optional<StateMemo> &stateMemo()
{
    static std::optional<StateMemo> memo;
    return memo;
}

} // namespace

void writeFileAtomic(const fs::path &path, const std::string &content)
{
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + randomHex(4);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throwErrno("cannot create", tmp);
    try {
        writeAll(fd, content, tmp);
        if (::fsync(fd) != 0)
            throwErrno("cannot flush", tmp);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        throwErrno("cannot replace", path);
    }
    const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::optional<std::string> readFile(const fs::path &path)
{
    struct stat info = {};
    return readFileWithInfo(path, info);
}

HomeLock::HomeLock(const fs::path &dir)
{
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
    // devices/removed is the deepest directory: when it is there, so are the others.
    struct stat info = {};
    if (::stat(removedDir().c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    fs::create_directories(_dir);
    fs::create_directories(removedDir());
}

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
    const std::int64_t readAt = realtimeNanos();
    {
        struct stat info = {};
        const std::lock_guard lock(gStateMemoMutex);
        std::optional<StateMemo> &memo = stateMemo();
        if (memo && memo->path == file.native() && ::stat(file.c_str(), &info) == 0 &&
            memo->identity == FileIdentity(info))
            return memo->state;
        memo.reset();
    }
    struct stat info = {};
    const auto text = readFileWithInfo(file, info);
    if (!text)
        return emptyState();
    json state = json::parse(*text, nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        setAside(file);
        return emptyState();
    }
    const json defaults = emptyState();
    for (const auto &[key, value] : defaults.items())
        if (!state.contains(key) || state[key].type() != value.type())
            state[key] = value;
    if (S_ISREG(info.st_mode) && settled(info, readAt)) {
        const std::lock_guard lock(gStateMemoMutex);
        stateMemo() = StateMemo{file.native(), FileIdentity(info), state};
    }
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
    appendLine(journalFile(), line.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Home::appendLog(const std::string &line) const
{
    struct stat info = {};
    if (::stat(logFile().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) > kLogRotateBytes) {
        std::error_code ec;
        fs::path old = logFile();
        old += ".1";
        fs::rename(logFile(), old, ec);
    }
    appendLine(logFile(), line);
}

void Home::reset() const
{
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(_dir, ec)) {
        if (entry.path().filename() == ".lock")
            continue;
        fs::remove_all(entry.path(), ec);
    }
    fs::create_directories(removedDir());
}

} // namespace tarvossa::sim
