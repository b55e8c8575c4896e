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

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The characters an address may carry as they are; anything else (spaces, quotes, control bytes,
// bytes beyond ASCII) must come percent-encoded.
bool isAddressCharacter(char c) {
    static constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=";
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || kMarks.find(c) != std::string_view::npos;
}

// Every byte an address character, and every '%' followed by two hex digits.
bool isEncodedText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isAddressCharacter(text[i])) {
            return false;
        }
    }
    return true;
}

// A host name or an IPv4 address: dot-separated labels of letters, digits and hyphens, none empty
// and none starting or ending with a hyphen; or an IPv6 address in brackets.
bool isHost(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view inner = host.substr(1, host.size() - 2);
        return std::all_of(inner.begin(), inner.end(),
                           [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
    }
    if (host.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        const bool wellFormed = !label.empty() && label.front() != '-' && label.back() != '-' &&
                                std::all_of(label.begin(), label.end(), [](char c) {
                                    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
                                });
        if (!wellFormed) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

// "[userinfo@]host[:port]"
bool isAuthority(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userinfo = authority.substr(0, at);
        if (!isEncodedText(userinfo) || userinfo.find_first_of("/?#[]@") != std::string_view::npos) {
            return false;
        }
        authority.remove_prefix(at + 1);
    }
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            return false;
        }
        authority = authority.substr(0, colon);
    }
    return isHost(authority);
}

} // namespace

bool WebLinks::isWebAddress(std::string_view address) {
    // Schemes are case-insensitive; a host must follow, then an optional path, query and fragment
    // in the characters an address is made of.
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(address, scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
            return isAuthority(rest.substr(0, end)) && isEncodedText(rest.substr(end));
        }
    }
    return false;
}

bool WebLinks::open(std::string_view address) const {
    const std::string quoted = "'" + std::string(address) + "'";
    if (!isWebAddress(address)) {
        m_log.warning("Url: refused to open " + quoted +
                      ": only well-formed http:// and https:// addresses open (a host, no spaces or "
                      "control bytes)");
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
