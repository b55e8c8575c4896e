#pragma once

#include "platform/lists/ShortBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace toad {

// Appends little-endian numbers and length-prefixed strings to a byte buffer. The buffer is sized
// ahead and written through a pointer, so that a record costs its bytes rather than a capacity
// check and a call per byte; open() and the put functions write a whole record with one check.
class ByteWriter {
  public:
    void u8(std::uint8_t value) { *room(1) = static_cast<char>(value); }
    void i32(std::int32_t value) { close(putI32(open(4), value)); }
    void fixed(std::uint64_t value, std::size_t width) {
        char* out = room(width);
        for (std::size_t i = 0; i < width; ++i) {
            out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    // A record tag and its object id, the start of most records.
    void tagAndId(std::uint8_t tag, std::int32_t id) { close(putI32(putU8(open(5), tag), id)); }
    // The text's byte length in 7-bit groups, then its bytes.
    void string(std::string_view text) { close(putString(open(text.size() + 5), text)); }

    // For a record written in one go: room for up to `count` bytes, filled through the put
    // functions below, and closed with close() at the end of what was put.
    char* open(std::size_t count) {
        if (count > m_bytes.size() - m_size) [[unlikely]] {
            grow(count);
        }
        return m_bytes.data() + m_size;
    }
    void close(const char* end) { m_size = static_cast<std::size_t>(end - m_bytes.data()); }

    static char* putU8(char* out, std::uint8_t value) {
        *out = static_cast<char>(value);
        return out + 1;
    }
    static char* putI32(char* out, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
        return out + 4;
    }
    // Needs text.size() + 5 bytes of room.
    static char* putString(char* out, std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            *out++ = static_cast<char>(length | 0x80);
            length >>= 7;
        }
        *out++ = static_cast<char>(length);
        return putBytes(out, text);
    }
    // Most strings of a list file are short: those are copied by two overlapping loads and stores
    // rather than a call.
    static char* putBytes(char* out, std::string_view bytes) {
        const char* in = bytes.data();
        const std::size_t size = bytes.size();
        if (size >= 4 && size <= 16) {
            copyShortBytes(out, in, size);
        } else if (size > 0) {
            std::memcpy(out, in, size);
        }
        return out + size;
    }

    void reserve(std::size_t bytes) {
        if (bytes > m_bytes.size()) {
            m_bytes.resize(bytes);
        }
    }
    std::string take() {
        m_bytes.resize(m_size);
        m_size = 0;
        return std::move(m_bytes);
    }

  private:
    // Room for `count` more bytes, counted as written.
    char* room(std::size_t count) {
        char* out = open(count);
        m_size += count;
        return out;
    }
    [[gnu::noinline]] void grow(std::size_t count) { m_bytes.resize(2 * m_bytes.size() + count + 64); }

    std::string m_bytes; // written up to m_size, spare room after
    std::size_t m_size = 0;
};

} // namespace toad
