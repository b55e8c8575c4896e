#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toad {

// A bounds-checked little-endian cursor over a list file. Every read that would run past the end,
// and every string that is not strict UTF-8, is refused with the offset where the read began.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t offset() const { return m_offset; }
    std::size_t remaining() const { return m_bytes.size() - m_offset; }
    bool atEnd() const { return m_offset == m_bytes.size(); }

    std::uint8_t u8() {
        if (m_offset == m_bytes.size()) {
            endsInside("a byte");
        }
        return static_cast<std::uint8_t>(m_bytes[m_offset++]);
    }

    // `width` bytes (1 to 8), little-endian, zero-extended.
    std::uint64_t fixed(std::size_t width) {
        if (width > remaining()) {
            endsInside("a number");
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= std::uint64_t(static_cast<unsigned char>(m_bytes[m_offset + i])) << (8 * i);
        }
        m_offset += width;
        return value;
    }

    std::int32_t i32() {
        if (remaining() < 4) {
            endsInside("a number");
        }
        const auto* bytes = m_bytes.data() + m_offset;
        m_offset += 4;
        const auto byte = [bytes](int i) { return std::uint32_t(static_cast<unsigned char>(bytes[i])); };
        return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }

    // A 7-bit-encoded length followed by that many bytes of strict UTF-8; the view is into the file.
    std::string_view stringView();
    std::string string() { return std::string(stringView()); }
    // One UTF-8 encoded character, returned as its code point.
    std::uint32_t utf8Char();

    // Refuses unless `count` items of at least `minWidth` bytes each can still follow.
    void requireRoomFor(std::int64_t count, std::size_t minWidth, std::string_view what) const;

  private:
    [[noreturn]] void endsInside(std::string_view what) const;
    std::size_t stringLength();

    std::string_view m_bytes;
    std::size_t m_offset = 0;
};

} // namespace toad
