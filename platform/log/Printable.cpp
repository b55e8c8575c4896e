#include "platform/log/Printable.h"

#include <cstdint>

namespace toad {

namespace {

// The length of the printable UTF-8 character at the start of `text`, or 0 when it is a control
// character (C0, DEL and C1) or not well-formed UTF-8.
std::size_t printableLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    }
    // Lead byte pattern, the bits it carries, the sequence length and the smallest code point that
    // needs that length.
    struct Form {
        unsigned char mask, pattern;
        std::size_t length;
        std::uint32_t least;
    };
    static constexpr Form kForms[] = {
        {0xe0, 0xc0, 2, 0x80}, {0xf0, 0xe0, 3, 0x800}, {0xf8, 0xf0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if ((lead & candidate.mask) == candidate.pattern) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return 0;
    }
    const std::size_t length = form->length;
    std::uint32_t code = lead & static_cast<unsigned char>(~form->mask);
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    const bool wellFormed = code >= form->least && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return wellFormed && code >= 0xa0 ? length : 0;
}

} // namespace

std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = printableLength(text);
        if (length > 0) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto c = static_cast<unsigned char>(text.front());
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
        text.remove_prefix(1);
    }
    return out;
}

} // namespace toad
