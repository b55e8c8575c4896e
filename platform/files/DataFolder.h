#pragma once

#include "platform/files/Commit.h"
#include "platform/files/RowStore.h"
#include "platform/files/SaveTrouble.h"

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
// writes at once. The game's folder writes in the background (startBackgroundWrites), so that the
// main thread never waits for the disk: its writes gather until commit(), which sends them with the
// settings rows changed meanwhile as one commit, landing whole or not at all (WriteQueue). The
// engine commits at the end of every frame, so a player's action, which runs within one frame,
// is never split. Either way readFile() and fileExists() see every earlier writeFile(), on disk,
// gathered or still queued.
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
    // A commit that a kill or a power cut interrupted after its journal was made durable, to be put
    // in place again whole: handed to startBackgroundWrites, its rows to the settings. Nothing when
    // there is none; a torn or damaged journal never completed, so it is removed (logged).
    std::optional<Commit> takeInterruptedCommit(const Log& log) const;

    // From now on writes gather for commit() and go to the disk on a worker thread; `rows` receives
    // the commits' settings rows, and `first` (an interrupted commit) lands before anything else.
    void startBackgroundWrites(RowStore* rows = nullptr, std::optional<Commit> first = std::nullopt);
    // Finishes the queued writes and writes at once again: before the row store goes away.
    void stopBackgroundWrites();
    // Writes `bytes` as the file `fileName`. In the background it returns true at once, and a failure
    // is reported later by reportWrites() or finishWrites(); at once, false with `error` set.
    // `landedLine` goes to `log` once the bytes are on disk.
    bool writeFile(std::string_view fileName, std::string bytes, std::string& error, const Log* log = nullptr,
                   std::string landedLine = {}) const;
    // Sends every file written since the last commit and `rows` as one commit. Only in the background.
    void commit(Rows rows = {}) const;
    // Asks for the settings' write-ahead log to be folded in once what is queued has landed.
    void requestCheckpoint() const;
    // The newest contents of `fileName`: a write gathered or still queued, else the file on disk.
    std::optional<std::string> readFile(std::string_view fileName, std::string& error) const;
    bool fileExists(std::string_view fileName) const;
    // Commits what is gathered and waits until every queued commit has landed or failed once more
    // (before a scene load, at exit), then reports.
    void finishWrites(const Log& log) const;
    // Writes to the log what the background writes have to say since the last report: the files
    // saved, and at error level the commits that failed (they are kept and tried again).
    void reportWrites(const Log& log) const;
    // Why the background writes do not land at the moment, for the notice the player sees.
    SaveTrouble saveTrouble() const;

  private:
    std::filesystem::path m_root;
    std::unique_ptr<WriteQueue> m_writes;
    mutable Commit m_gathered; // written since the last commit, main thread only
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

// Removes `path` and makes the removal durable (the folder flushed). A missing file counts as removed.
bool removeFileDurably(const std::filesystem::path& path, std::string& error);

// Reads a whole file. Empty optional when it cannot be opened; `error` says why.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error);

// Moves a file that could not be read out of the way, keeping it whole for a later rescue:
// "<path>.damaged-N" with the first N from 1 that names no file. Returns the new path, or an
// empty optional with `error` set when the file could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& error);

// The suffix marking the temporary files of writeFileAtomically.
inline constexpr std::string_view kTemporarySuffix = ".tmp-write";

} // namespace toad
