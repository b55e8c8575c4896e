#pragma once

#include "platform/lists/ShortBytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace toad {

// True when no byte of the text has its top bit set: eight bytes at a time, and short text or a
// tail by overlapping loads, since most of the text in list files is short and ASCII.
inline bool isAscii(std::string_view text) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t seen = 0;
    if (size > 16) {
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, sizeof word);
            seen |= word;
        }
        std::uint64_t last = 0;
        std::memcpy(&last, bytes + size - 8, sizeof last);
        seen |= last;
    } else if (size >= 8) {
        // Eight to sixteen bytes: the first eight and the last eight cover them all.
        const auto words = headTail<std::uint64_t>(bytes, size);
        seen = words.head | words.tail;
    } else if (size >= 4) {
        const auto words = headTail<std::uint32_t>(bytes, size);
        seen = words.head | words.tail;
    } else if (size > 0) {
        // One to three bytes: the first, middle and last cover them all.
        seen = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[size / 2]) |
               static_cast<unsigned char>(bytes[size - 1]);
    }
    return (seen & 0x8080808080808080ull) == 0;
}

// Whether the first `size` (at most 16) bytes at `text` are ASCII, where 16 bytes may be read: two
// word loads and a mask by size, without the branches on the size that isAscii takes, which short
// strings of varying length keep mispredicting.
inline bool isAsciiWithin16(const char* text, std::size_t size) {
    // The top bits of the first `size` bytes, in the first word and in the second.
    static constexpr auto kMasks = [] {
        std::array<std::array<std::uint64_t, 2>, 17> masks{};
        for (std::size_t length = 0; length <= 16; ++length) {
            for (std::size_t byte = 0; byte < length; ++byte) {
                masks[length][byte / 8] |= std::uint64_t(0x80) << (8 * (byte % 8));
            }
        }
        return masks;
    }();
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, text, 8);
    std::memcpy(&second, text + 8, 8);
    return ((first & kMasks[size][0]) | (second & kMasks[size][1])) == 0;
}

// The sequence-by-sequence check behind isValidUtf8, for text that is not all ASCII.
bool isValidNonAsciiUtf8(std::string_view text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
inline bool isValidUtf8(std::string_view text) {
    return isAscii(text) || isValidNonAsciiUtf8(text);
}

// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
int utf8SequenceLength(std::uint8_t lead);

// Decodes one strictly valid sequence (as checked by isValidUtf8) to its code point.
std::uint32_t decodeUtf8(std::string_view sequence);

void appendUtf8(std::string& out, std::uint32_t codePoint);

} // namespace toad
