#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toad {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
bool isValidUtf8(std::string_view text);

// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
int utf8SequenceLength(std::uint8_t lead);

// Decodes one strictly valid sequence (as checked by isValidUtf8) to its code point.
std::uint32_t decodeUtf8(std::string_view sequence);

void appendUtf8(std::string& out, std::uint32_t codePoint);

} // namespace toad
