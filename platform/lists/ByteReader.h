#pragma once

#include "platform/lists/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toad {

// A bounds-checked little-endian cursor over a list file. Every read that would run past the end,
// and every string that is not strict UTF-8, is refused with the offset where the read began.
//
// A list file is mostly short strings and four-byte numbers, so the common reads are inline, and
// the refusals are out of line and take no pointer to the cursor: a reader kept as a local can then
// live in registers while a loop reads many records.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.data())), m_at(m_begin),
          m_end(m_begin + bytes.size()) {}

    std::size_t offset() const { return static_cast<std::size_t>(m_at - m_begin); }
    std::size_t remaining() const { return static_cast<std::size_t>(m_end - m_at); }
    bool atEnd() const { return m_at == m_end; }
    // Where a view returned by stringView() starts in the file.
    std::size_t offsetOf(std::string_view view) const {
        return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(view.data()) - m_begin);
    }

    // For a loop that reads with bounds checks of its own: where the cursor is, where the bytes
    // end, and a move to a place between the two.
    const unsigned char* position() const { return m_at; }
    const unsigned char* limit() const { return m_end; }
    void moveTo(const unsigned char* at) { m_at = at; }

    // The next byte, not read; only when not at the end.
    std::uint8_t peek() const { return *m_at; }

    std::uint8_t u8() {
        if (m_at == m_end) {
            endsInside(offset(), "a byte");
        }
        return *m_at++;
    }

    // `width` bytes (1 to 8), little-endian, zero-extended.
    std::uint64_t fixed(std::size_t width) {
        if (width > remaining()) {
            endsInside(offset(), "a number");
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= std::uint64_t(m_at[i]) << (8 * i);
        }
        m_at += width;
        return value;
    }

    std::int32_t i32() {
        if (remaining() < 4) {
            endsInside(offset(), "a number");
        }
        const std::uint32_t value = std::uint32_t(m_at[0]) | std::uint32_t(m_at[1]) << 8 |
                                    std::uint32_t(m_at[2]) << 16 | std::uint32_t(m_at[3]) << 24;
        m_at += 4;
        return static_cast<std::int32_t>(value);
    }

    // A 7-bit-encoded length followed by that many bytes of strict UTF-8; the view is into the file.
    [[gnu::always_inline]] std::string_view stringView() {
        const std::size_t start = offset();
        std::size_t length = 0;
        if (m_at != m_end && *m_at < 0x80) {
            length = *m_at++;
        } else {
            const LongLength read = longLength(m_at, m_end, start);
            length = read.length;
            m_at += read.bytes;
        }
        if (length > remaining()) {
            stringPastTheEnd(start, length);
        }
        const std::string_view text(reinterpret_cast<const char*>(m_at), length);
        if (!isValidUtf8(text)) {
            notUtf8(start);
        }
        m_at += length;
        return text;
    }
    // What most of a list file is: a record of `tag`, a 32-bit id and a string, the string ASCII
    // with a one-byte length. True when the next bytes are one, without reading them: skipTo() the
    // end of the text to read them, or have u8(), i32() and stringView() read or refuse them.
    [[gnu::always_inline]] bool peekShortAsciiRecord(std::uint8_t tag, std::int32_t& id,
                                                     std::string_view& text) const {
        const std::size_t left = remaining();
        if (left < 6 || m_at[0] != tag || m_at[5] >= 0x80 || m_at[5] > left - 6) {
            return false;
        }
        const std::string_view candidate(reinterpret_cast<const char*>(m_at + 6), m_at[5]);
        const bool wordsFit = candidate.size() <= 16 && left - 6 >= 16;
        if (!(wordsFit ? isAsciiWithin16(candidate.data(), candidate.size()) : isAscii(candidate))) {
            return false;
        }
        id = static_cast<std::int32_t>(std::uint32_t(m_at[1]) | std::uint32_t(m_at[2]) << 8 |
                                       std::uint32_t(m_at[3]) << 16 | std::uint32_t(m_at[4]) << 24);
        text = candidate;
        return true;
    }
    // The 32-bit number `at` bytes ahead, not read; only when at + 4 bytes remain.
    std::int32_t peekI32(std::size_t at) const {
        const unsigned char* const bytes = m_at + at;
        return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                         std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    }
    // Moves past `count` bytes that a peek has looked at.
    void skip(std::size_t count) { m_at += count; }
    // Moves to the end of a view returned by a peek.
    void skipTo(std::string_view peeked) {
        m_at = reinterpret_cast<const unsigned char*>(peeked.data() + peeked.size());
    }
    std::string string() { return std::string(stringView()); }
    // One UTF-8 encoded character, returned as its code point.
    std::uint32_t utf8Char();

    // Refuses unless `count` items of at least `minWidth` bytes each can still follow.
    void requireRoomFor(std::int64_t count, std::size_t minWidth, std::string_view what) const {
        if (count < 0 || static_cast<std::uint64_t>(count) > remaining() / minWidth) {
            noRoomFor(offset(), count, what);
        }
    }

  private:
    [[noreturn]] [[gnu::cold]] static void endsInside(std::size_t at, std::string_view what);
    [[noreturn]] [[gnu::cold]] static void stringPastTheEnd(std::size_t at, std::size_t length);
    [[noreturn]] [[gnu::cold]] static void notUtf8(std::size_t at);
    [[noreturn]] [[gnu::cold]] static void noRoomFor(std::size_t at, std::int64_t count,
                                                     std::string_view what);
    struct LongLength {
        std::uint32_t length = 0;
        std::uint32_t bytes = 0; // that it takes in the file
    };
    // A string length of more than one 7-bit group, or a cut-off one, which starts at `at`.
    static LongLength longLength(const unsigned char* at, const unsigned char* end, std::size_t start);

    const unsigned char* m_begin;
    const unsigned char* m_at;
    const unsigned char* m_end;
};

} // namespace toad
