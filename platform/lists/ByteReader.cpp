#include "platform/lists/ByteReader.h"

#include "platform/lists/ListFault.h"
#include "platform/lists/Utf8.h"

namespace toad {

void ByteReader::endsInside(std::string_view what) const {
    refuse(m_offset, "file ends inside " + std::string(what));
}

std::size_t ByteReader::stringLength() {
    const std::size_t start = m_offset;
    std::uint32_t length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = u8();
        // The fifth byte may only carry the top bits of a 31-bit length.
        if (shift == 28 && byte > 0x07) {
            refuse(start, "string length out of range");
        }
        length |= std::uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return length;
        }
    }
    refuse(start, "string length out of range");
}

std::string_view ByteReader::stringView() {
    const std::size_t start = m_offset;
    const std::size_t length = stringLength();
    if (length > remaining()) {
        refuse(start, "file ends inside a string of " + std::to_string(length) + " bytes");
    }
    const std::string_view text = m_bytes.substr(m_offset, length);
    if (!isValidUtf8(text)) {
        refuse(start, "string is not valid UTF-8");
    }
    m_offset += length;
    return text;
}

std::uint32_t ByteReader::utf8Char() {
    const std::size_t start = m_offset;
    const int length = utf8SequenceLength(u8());
    m_offset = start;
    if (length == 0 || remaining() < static_cast<std::size_t>(length)) {
        refuse(start, "character is not valid UTF-8");
    }
    const std::string_view sequence = m_bytes.substr(m_offset, static_cast<std::size_t>(length));
    if (!isValidUtf8(sequence)) {
        refuse(start, "character is not valid UTF-8");
    }
    m_offset += sequence.size();
    return decodeUtf8(sequence);
}

void ByteReader::requireRoomFor(std::int64_t count, std::size_t minWidth, std::string_view what) const {
    if (count < 0) {
        refuse(m_offset, "negative " + std::string(what));
    }
    if (static_cast<std::uint64_t>(count) > remaining() / minWidth) {
        refuse(m_offset, std::string(what) + " " + std::to_string(count) + " exceeds the rest of the file");
    }
}

} // namespace toad
