#include "platform/web/WebLinks.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace toad {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool WebLinks::isWebAddress(std::string_view address) {
    // Schemes are case-insensitive; an address needs a host after the scheme.
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(address, scheme)) {
            return address.size() > scheme.size();
        }
    }
    return false;
}

bool WebLinks::open(std::string_view address) const {
    const std::string quoted = "'" + std::string(address) + "'";
    if (!isWebAddress(address)) {
        m_log.warning("Url: refused to open " + quoted + ": only http:// and https:// addresses open");
        return false;
    }
    if (m_mode == Mode::LogOnly) {
        m_log.info("Url: " + quoted + " would open in the web browser (no window)");
        return true;
    }
    const std::string url(address);
    if (SDL_OpenURL(url.c_str()) != 0) {
        m_log.error("Url: cannot open " + quoted + ": " + SDL_GetError());
        return false;
    }
    m_log.info("Url: opened " + quoted);
    return true;
}

} // namespace toad
