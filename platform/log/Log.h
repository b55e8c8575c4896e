#pragma once

#include "platform/log/LogFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

enum class LogLevel { Info, Warning, Error };

// The game's debug log. Warnings and errors go to the terminal through SDL_Log; information lines
// only when the terminal is asked for them (--verbose), since the game writes many for its own
// developers. Every line also goes to the log file once one is open, and to a sink while one is
// set (tests capture the lines with it).
// Lines carry text from files, stored values and scenes, so each is written printable (see
// printable()): control bytes, line breaks among them, and broken UTF-8 show as \xNN. Only an
// entry written as several lines (infoLines) has line breaks, one after each of its lines.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void info(std::string_view line) const { write(LogLevel::Info, line); }
    void warning(std::string_view line) const { write(LogLevel::Warning, line); }
    void error(std::string_view line) const { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line) const;
    void infoLines(const std::vector<std::string>& lines) const;

    // An empty sink removes it.
    void setSink(Sink sink) { m_sink = std::move(sink); }
    void showInfoOnTerminal(bool shown) { m_infoOnTerminal = shown; }
    // Starts writing to `file` (see LogFile); false, with `error` set, when it cannot.
    bool openFile(const std::filesystem::path& file, std::string& error);

  private:
    void writeEntry(LogLevel level, const std::string& text) const;

    Sink m_sink;
    bool m_infoOnTerminal = false;
    std::unique_ptr<LogFile> m_file;
};

} // namespace toad
