#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toad {

enum class LogLevel { Info, Warning, Error };

// The game's debug log. Lines go through SDL_Log; tests install a sink to capture them.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void info(std::string_view line) const { write(LogLevel::Info, line); }
    void warning(std::string_view line) const { write(LogLevel::Warning, line); }
    void error(std::string_view line) const { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line) const;

    // Lines also go to the sink while one is set (tests and tools). An empty sink removes it.
    void setSink(Sink sink) { m_sink = std::move(sink); }

  private:
    Sink m_sink;
};

} // namespace toad
