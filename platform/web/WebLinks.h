#pragma once

#include <string_view>

namespace toad {

class Log;

// Opens web addresses outside the game with the system's handler for them (the web browser),
// never through a shell. Only well-formed http:// and https:// addresses go out (a host, then only
// the characters an address is made of: spaces, control bytes and other text must come
// percent-encoded); any other is refused with a warning. Without a window (headless runs, tests, tools)
// addresses are only written to the log.
class WebLinks {
  public:
    enum class Mode { Open, LogOnly };

    WebLinks(const Log& log, Mode mode) : m_log(log), m_mode(mode) {}

    // Whether the address went to the system (or, logging only, would have).
    bool open(std::string_view address) const;

    static bool isWebAddress(std::string_view address);

  private:
    const Log& m_log;
    Mode m_mode;
};

} // namespace toad
