#include "platform/lists/Utf8.h"

#include <bit>
#include <cstring>

namespace toad {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

int utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool isValidNonAsciiUtf8(std::string_view text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at != end) {
        // Most text is ASCII: step over eight such bytes at a time, or to the first that is not.
        if (end - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            const std::uint64_t high = word & 0x8080808080808080ull;
            if (high == 0) {
                at += 8;
                continue;
            }
            at += std::countr_zero(high) / 8;
        }
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Two bytes, as all of Cyrillic and most of Latin past ASCII take, have no forms to rule
        // out but the overlong ones, which leads 0xC0 and 0xC1 begin.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (end - at < 2 || !isContinuation(at[1])) {
                return false;
            }
            at += 2;
            // Runs of them, as in words of such scripts, two at a time.
            while (end - at >= 4) {
                std::uint32_t pair = 0;
                std::memcpy(&pair, at, sizeof pair);
                // Leads 0xC2 to 0xDF and continuations in the little-endian order of the bytes.
                if ((pair & 0xC0E0C0E0u) != 0x80C080C0u || (pair & 0x1E) == 0 || (pair & 0x1E0000) == 0) {
                    break;
                }
                at += 4;
            }
            continue;
        }
        const int length = utf8SequenceLength(lead);
        if (length == 0 || end - at < length) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if (!isContinuation(at[k])) {
                return false;
            }
        }
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        const unsigned char second = at[1];
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
            return false;
        }
        at += length;
    }
    return true;
}

std::uint32_t decodeUtf8(std::string_view sequence) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
    switch (sequence.size()) {
    case 1:
        return bytes[0];
    case 2:
        return (std::uint32_t(bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
    case 3:
        return (std::uint32_t(bytes[0] & 0x0F) << 12) | (std::uint32_t(bytes[1] & 0x3F) << 6) |
               (bytes[2] & 0x3F);
    default:
        return (std::uint32_t(bytes[0] & 0x07) << 18) | (std::uint32_t(bytes[1] & 0x3F) << 12) |
               (std::uint32_t(bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
    }
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace toad
