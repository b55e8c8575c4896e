#pragma once

#include "platform/files/RowStore.h"
#include "platform/files/SaveTrouble.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace toad {

class DataFolder;
class Log;

// The stored settings: int, float and string values by key, kept in memory and written to an
// SQLite database in one transaction per frame with a change (flush), at scene loads and at exit.
// An absent key reads as 0, 0.0 or "", and so does a key stored as another kind (with a warning
// naming it). A stored row the game cannot take as its kind (text or a number beyond the range
// under an int, a kind it does not know) is skipped with a warning naming its key: that key reads
// as absent and the rest of the progress stays. A set that does not change the stored value
// writes nothing.
class Settings {
  public:
    // Opens or creates the database. A database that cannot be read is kept aside under a new name
    // (never overwritten) and reported at error level; the game then starts from empty settings.
    // One that can be read but not written is read, and nothing is saved in this session.
    Settings(std::filesystem::path databasePath, const Log& log);
    ~Settings(); // flushes
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    bool has(std::string_view key) const;
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Writes every change since the last flush in one transaction; nothing when there is none.
    // A failed flush keeps every change for the next one.
    void flush();
    // Folds the database's write-ahead log into it (scene loads, where a pause is not felt).
    void checkpoint();

    // From now on a flush hands the changes to `folder` as one commit with the list files written
    // since the last one, and its writer stores them (store()); a checkpoint is done there too.
    // The game's engine works so; on their own the settings write at once.
    void commitThrough(const DataFolder& folder);
    // Back to writing at once, once the folder's writer has stopped.
    void stopCommitting();
    // The database, for the folder's writer: used by no one else while the settings commit through it.
    RowStore& store();
    // Takes the rows of an interrupted commit, which its folder puts in place again, as the values.
    void adopt(const Rows& rows);
    // Why saving does not work at the moment, for the notice the player sees.
    SaveTrouble saveTrouble() const;
    bool hasUnflushedChanges() const;
    // Every stored value, by key in byte order: what a recording of a scene starts from.
    struct Stored {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    std::vector<Stored> all() const;
    const std::filesystem::path& databasePath() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace toad
