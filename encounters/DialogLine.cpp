/*
 * Reads the event number out of a dialogue line without copying the text.
 */
#include "encounters/DialogLine.h"

#include <charconv>

namespace toad {

std::optional<int> DialogLine::eventIndex(std::string_view line) {
    const std::size_t first = line.find('#');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view digits = line.substr(first + 1);
    digits = digits.substr(0, digits.find('#'));
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing stops at the first non-digit, so "#1x" fails the end check, while "go#12#" gives 12.
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    return index;
}

} // namespace toad
