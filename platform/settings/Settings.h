#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace toad {

class Log;

// The stored settings: int, float and string values by key, kept in memory and written to an
// SQLite database in one transaction per frame with a change (flush), at scene loads and at exit.
// An absent key reads as 0, 0.0 or "". A set that does not change the stored value writes nothing.
class Settings {
public:
    // Opens or creates the database. A database that cannot be read is kept aside under a new name
    // (never overwritten) and reported at error level; the game then starts from empty settings.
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
    void flush();
    bool hasUnflushedChanges() const;
    const std::filesystem::path& databasePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace toad
