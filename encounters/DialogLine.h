#pragma once

#include <optional>
#include <string_view>

namespace toad {

// What a dialogue line is: plain text, or an event line ("#" and the index of the event it
// fires; anything before the first "#" is never shown).
struct DialogLine {
    static bool isEvent(std::string_view line) { return line.find('#') != std::string_view::npos; }
    // The event index of an event line: the decimal number between its first "#" and the next
    // one (or the end). Empty when that is not a number.
    static std::optional<int> eventIndex(std::string_view line);
};

} // namespace toad
