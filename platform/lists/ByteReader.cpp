/*
 * Holds the parts of the cursor kept out of line: the refusals, which never return, and the
 * decoding of longer string lengths and single characters. The inline reads call in here once
 * their quick checks fail.
 */
#include "platform/lists/ByteReader.h"

#include "platform/lists/ListFault.h"

namespace toad {

void ByteReader::endsInside(std::size_t at, std::string_view what) {
    refuse(at, "file ends inside " + std::string(what));
}

void ByteReader::stringPastTheEnd(std::size_t at, std::size_t length) {
    refuse(at, "file ends inside a string of ", std::int64_t(length), " bytes");
}

void ByteReader::notUtf8(std::size_t at) {
    refuse(at, "string is not valid UTF-8");
}

void ByteReader::noRoomFor(std::size_t at, std::int64_t count, std::string_view what) {
    if (count < 0) {
        refuse(at, "negative " + std::string(what));
    }
    refuse(at, std::string(what) + " " + std::to_string(count) + " exceeds the rest of the file");
}

// Works on the pointers it is given and moves no cursor; stringView() advances by the returned
// byte count.
ByteReader::LongLength ByteReader::longLength(const unsigned char* at, const unsigned char* end,
                                              std::size_t start) {
    LongLength read;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at + read.bytes == end) {
            endsInside(start + read.bytes, "a byte");
        }
        const std::uint8_t byte = at[read.bytes++];
        // The fifth byte may only carry the top bits of a 31-bit length.
        if (shift == 28 && byte > 0x07) {
            refuse(start, "string length out of range");
        }
        // Groups come lowest first: AC 02 gives 0x2C, or 44, plus 2 << 7, or 256, making 300.
        read.length |= std::uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return read;
        }
    }
    refuse(start, "string length out of range");
}

std::uint32_t ByteReader::utf8Char() {
    const std::size_t start = offset();
    // u8() refuses an empty rest before the lead byte is used. The step back then lets the whole
    // sequence be checked and decoded from its first byte.
    const int length = utf8SequenceLength(u8());
    --m_at;
    if (length == 0 || remaining() < static_cast<std::size_t>(length)) {
        refuse(start, "character is not valid UTF-8");
    }
    const std::string_view sequence(reinterpret_cast<const char*>(m_at), static_cast<std::size_t>(length));
    if (!isValidUtf8(sequence)) {
        refuse(start, "character is not valid UTF-8");
    }
    m_at += sequence.size();
    return decodeUtf8(sequence);
}

} // namespace toad
