/*
 * Sends each line to SDL's application log at the matching priority, then to the sink if one is
 * set.
 */
#include "platform/log/Log.h"

#include <SDL_log.h>

namespace toad {

void Log::write(LogLevel level, std::string_view line) const {
    // SDL's %s needs a terminating null, which a string_view may lack.
    const std::string text(line);
    switch (level) {
    case LogLevel::Info:
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    case LogLevel::Warning:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    case LogLevel::Error:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    }
    if (m_sink) {
        m_sink(level, text);
    }
}

} // namespace toad
