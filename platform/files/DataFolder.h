#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class Log;
class WriteQueue;

// The game's persistent data folder: settings database, list files, analytics log.
//
// Files written through writeFile() are written whole (writeFileAtomically). A folder on its own
// writes at once; the game's folder writes in the background (startBackgroundWrites), so that the
// main thread never waits for the disk. Either way readFile() and fileExists() see every earlier
// writeFile(), on disk or still queued.
class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root);
    ~DataFolder(); // finishes the queued writes
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The platform's per-user folder for the game (SDL_GetPrefPath), created when missing.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path pathOf(std::string_view fileName) const { return m_root / fileName; }

    // Removes temporary files left by writes that a crash interrupted.
    void removeStrayTemporaries(const Log& log) const;

    // From now on writeFile() queues its writes for a worker thread.
    void startBackgroundWrites();
    // Writes `bytes` as the file `fileName`. In the background it returns true at once, and a failure
    // is reported later by reportWriteFailures() or finishWrites(); at once, false with `error` set.
    bool writeFile(std::string_view fileName, std::string bytes, std::string& error) const;
    // The newest contents of `fileName`: a write still queued, else the file on disk.
    std::optional<std::string> readFile(std::string_view fileName, std::string& error) const;
    bool fileExists(std::string_view fileName) const;
    // Waits until every queued write is on disk (before a scene load, at exit), then reports.
    void finishWrites(const Log& log) const;
    // Writes the background writes that failed since the last report to the log at error level.
    void reportWriteFailures(const Log& log) const;

  private:
    std::filesystem::path m_root;
    std::unique_ptr<WriteQueue> m_writes;
};

// Writes `bytes` to `path` so that the file is either the old one or the new one, whole:
// a uniquely named temporary file in the same folder, fsync, rename over, folder fsync.
// Returns false with `error` set when the write failed; the old file is then untouched, and no
// temporary file is left. Only a regular file or a new name is written over (see below).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Why a write may not replace `path`, if it may not: it names something other than a regular file
// (a folder, a device, a pipe), which a rename would put a file in place of, or its folder is
// missing. A link is judged by what it leads to.
std::optional<std::string> whyNotReplaceable(const std::filesystem::path& path);

// Reads a whole file. Empty optional when it cannot be opened; `error` says why.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error);

// Moves a file that could not be read out of the way, keeping it whole for a later rescue:
// "<path>.damaged-N" with the first N from 1 that names no file. Returns the new path, or an
// empty optional with `error` set when the file could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& error);

// The suffix marking the temporary files of writeFileAtomically.
inline constexpr std::string_view kTemporarySuffix = ".tmp-write";

} // namespace toad
