#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace toad {

// Appends little-endian numbers and length-prefixed strings to a byte buffer.
class ByteWriter {
  public:
    void u8(std::uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void i32(std::int32_t value) { fixed(static_cast<std::uint32_t>(value), 4); }
    void fixed(std::uint64_t value, std::size_t width) {
        char bytes[8];
        for (std::size_t i = 0; i < width; ++i) {
            bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        m_bytes.append(bytes, width);
    }
    // The text's byte length in 7-bit groups, then its bytes.
    void string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        m_bytes.append(text);
    }

    void reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    std::string take() { return std::move(m_bytes); }

  private:
    std::string m_bytes;
};

} // namespace toad
