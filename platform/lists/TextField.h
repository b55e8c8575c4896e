#pragma once

#include "platform/lists/ShortBytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toad {

// Sets `out` to any text, by a call.
void setAnyText(std::optional<std::string>& out, std::string_view text);

// Sets `out` to `text`, where memory may be read up to `readable` (at least the text's end).
// Nearly every string of a list file fits in a string's own buffer (fifteen bytes in the usual
// standard libraries): such a string is made at that length, copied in by word moves, and cut to
// length, rather than through a call to copy. With fifteen bytes to read, it is made from them,
// and the moves take no branch on the length, which strings of varying length keep mispredicting.
[[gnu::always_inline]] inline void setText(std::optional<std::string>& out, std::string_view text,
                                           const char* readable) {
    constexpr std::size_t kShort = 15;
    const std::size_t size = text.size();
    const char* from = text.data();
    if (size > kShort || (size < 4 && readable - from < std::ptrdiff_t(kShort))) {
        setAnyText(out, text);
        return;
    }
    if (readable - from >= std::ptrdiff_t(kShort)) {
        out.emplace(from, kShort);
        out->erase(size); // cuts to length in place, where resize() would be a call
        return;
    }
    copyShortBytes(out.emplace(kShort, '\0').data(), from, size);
    out->erase(size); // cuts to length in place, where resize() would be a call
}

} // namespace toad
