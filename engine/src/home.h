// The stand-in engine's state directory (TARVOSSA_SIM_HOME): state file, inserted devices, journal, log.
#pragma once

#include "errors.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvossa::sim {

// Writes a file so that readers see the old or the new content, never a part: a temporary file
// beside it, flushed to disk, renamed over the target, the directory flushed.
void writeFileAtomic(const std::filesystem::path &path, const std::string &content);
std::optional<std::string> readFile(const std::filesystem::path &path);

// Holds an exclusive advisory lock (flock) on HOME/.lock for its lifetime. The library and the
// tarvossa-sim tool take it around every read-modify-write of the state.
class HomeLock
{
public:
    explicit HomeLock(const std::filesystem::path &dir);
    ~HomeLock();
    HomeLock(const HomeLock &) = delete;
    HomeLock &operator=(const HomeLock &) = delete;

private:
    int _fd = -1;
};

struct Device
{
    std::filesystem::path file; // devices/usb-ID.json or devices/card.json
    json key;
    bool dirty = false;
};

class Home
{
public:
    // TARVOSSA_SIM_HOME, else $XDG_DATA_HOME/tarvossa-sim, else ~/.local/share/tarvossa-sim.
    static std::filesystem::path defaultDir();

    explicit Home(std::filesystem::path dir);
    const std::filesystem::path &dir() const { return _dir; }

    std::filesystem::path stateFile() const { return _dir / "state.json"; }
    std::filesystem::path journalFile() const { return _dir / "journal.jsonl"; }
    std::filesystem::path logFile() const { return _dir / "engine.log"; }
    std::filesystem::path devicesDir() const { return _dir / "devices"; }
    std::filesystem::path removedDir() const { return _dir / "devices" / "removed"; }

    // The state (created empty when missing; a damaged file is set aside as
    // state.json.damaged-<UTC time as 20260101T120000.000Z>, with "-1", "-2", ... added when that name is
    // taken, so that no earlier one is overwritten).
    json loadState() const;
    void saveState(const json &state) const;

    // Inserted USB keys and health card, in file name order.
    std::vector<Device> loadDevices() const;
    void saveDevice(const Device &device) const;
    // Keys that were inserted once and are removed now (kept so that re-inserting restores them).
    std::vector<Device> loadRemovedDevices() const;

    // Appends one line to the journal and drops its oldest lines while it holds more than 4,999,999 bytes
    // (the limit of the client's log). The caller holds the HomeLock, which makes append and shrink one
    // step for every process that writes the journal.
    void appendJournal(const json &line) const;
    void appendLog(const std::string &line) const;

    // Deletes everything in the directory (the directory itself stays).
    void reset() const;

private:
    void setAside(const std::filesystem::path &file) const;
    void shrinkJournal() const;

    std::filesystem::path _dir;
};

json emptyState();

} // namespace tarvossa::sim
