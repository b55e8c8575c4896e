#pragma once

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
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, sizeof word);
            seen |= word;
        }
        std::uint64_t last = 0;
        std::memcpy(&last, bytes + size - 8, sizeof last);
        seen |= last;
    } else if (size >= 4) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, bytes, sizeof head);
        std::memcpy(&tail, bytes + size - 4, sizeof tail);
        seen = head | tail;
    } else if (size > 0) {
        // One to three bytes: the first, middle and last cover them all.
        seen = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[size / 2]) |
               static_cast<unsigned char>(bytes[size - 1]);
    }
    return (seen & 0x8080808080808080ull) == 0;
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
