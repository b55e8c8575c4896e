#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace toad {

// The game's log file in the data folder. It holds two sessions, the one before and this one, so a
// player can send it after something went wrong and it never grows with the hours played: opening
// it keeps the last session's lines and drops the older ones, and a session writes at most
// `kSessionLimit` bytes.
class LogFile {
  public:
    static constexpr std::size_t kSessionLimit = 512 * 1024;
    static constexpr std::string_view kSessionStart = "=== toad started";

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Opens `file` for this session. False, with `error` set, when it cannot be written; the game
    // then goes on without a log file.
    bool open(const std::filesystem::path& file, std::string& error);
    // Appends one line; safe from any thread.
    void write(std::string_view line);

    // The part of an older log that a new session keeps: from the last session's start on.
    static std::string lastSession(const std::string& log);

  private:
    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::size_t m_written = 0;
    bool m_full = false;
};

} // namespace toad
