/*
 * Sends log entries to the terminal, the log file and the sink. Both write and infoLines escape
 * their text first, then hand it to writeEntry, which picks the outputs. The file and the sink are
 * skipped while unset.
 */
#include "platform/log/Log.h"

#include "platform/log/Printable.h"

#include <SDL_log.h>

namespace toad {

namespace {

const char* prefixOf(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "INFO: ";
    case LogLevel::Warning:
        return "WARN: ";
    case LogLevel::Error:
        return "ERROR: ";
    }
    return "";
}

} // namespace

bool Log::openFile(const std::filesystem::path& file, std::string& error) {
    auto opened = std::make_unique<LogFile>();
    if (!opened->open(file, error)) {
        return false;
    }
    // Replaced only once the open has succeeded, so a failure leaves m_file as it was.
    m_file = std::move(opened);
    return true;
}

void Log::write(LogLevel level, std::string_view line) const {
    writeEntry(level, printable(line));
}

void Log::infoLines(const std::vector<std::string>& lines) const {
    std::string entry;
    for (const std::string& line : lines) {
        // The break is added after escaping, or printable would turn it into \x0a.
        entry += printable(line) + "\n";
    }
    writeEntry(LogLevel::Info, entry);
}

void Log::writeEntry(LogLevel level, const std::string& text) const {
    switch (level) {
    case LogLevel::Info:
        // Keeps information off the terminal only; the file and the sink below still get it.
        if (m_infoOnTerminal) {
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        }
        break;
    case LogLevel::Warning:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    case LogLevel::Error:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    }
    if (m_file) {
        m_file->write(prefixOf(level) + text);
    }
    if (m_sink) {
        m_sink(level, text);
    }
}

} // namespace toad
