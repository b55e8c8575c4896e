/*
 * Packs a commit into a single byte string and unpacks it again, low byte first on any machine.
 * encode() appends fields through put, putText and putValue; decode() checks the magic and the
 * checksum, then takes the same fields back in the same order through Reader. A short read,
 * unknown kind, refused name or leftover byte gives nothing rather than part of a commit. The two
 * directions must change together, or the bytes of one are misread by the other.
 */
#include "platform/files/CommitJournal.h"

#include <cstdint>
#include <cstring>

namespace toad {

namespace {

constexpr std::string_view kMagic = "toad commit 1\n";

std::uint64_t checksumOf(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Where char is signed, a byte of 0x80 or more would widen with its upper bits set and
        // give another checksum, hence the cast. The product is meant to wrap at 64 bits.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return hash;
}

// A float's bits and back (the browser build's library has no std::bit_cast).
std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class Number> void put(std::string& out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        // 258 as a 32-bit number is appended as the bytes 2, 1, 0, 0.
        out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff);
    }
}

template <class Length> void putText(std::string& out, std::string_view text) {
    // The size is cut to Length, so the text must be short enough for that type to count it.
    put<Length>(out, static_cast<Length>(text.size()));
    out += text;
}

// Reads the journal's fields in order; any read past the end fails the whole decode.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    template <class Number> bool take(Number& value) {
        // Tested before anything is consumed, so a failed take leaves both the value and the
        // position alone.
        if (m_bytes.size() < sizeof(Number)) {
            return false;
        }
        std::uint64_t gathered = 0;
        for (std::size_t i = 0; i < sizeof(Number); ++i) {
            gathered |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[i])) << (8 * i);
        }
        value = static_cast<Number>(gathered);
        m_bytes.remove_prefix(sizeof(Number));
        return true;
    }

    template <class Length> bool takeText(std::string& text) {
        Length length = 0;
        // The length is held against the bytes left before any copying, so a damaged one cannot
        // cause a huge allocation.
        if (!take(length) || m_bytes.size() < length) {
            return false;
        }
        text.assign(m_bytes.substr(0, static_cast<std::size_t>(length)));
        m_bytes.remove_prefix(static_cast<std::size_t>(length));
        return true;
    }

    bool atEnd() const { return m_bytes.empty(); }

  private:
    std::string_view m_bytes;
};

// A journal names files of its own folder only.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

void putValue(std::string& out, const RowValue& value) {
    // The kind byte is the variant's index, so the order of RowValue's alternatives is part of the
    // format and must match the cases in takeValue.
    put<std::uint8_t>(out, static_cast<std::uint8_t>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
        put<std::uint32_t>(out, static_cast<std::uint32_t>(*number));
    } else if (const float* real = std::get_if<float>(&value)) {
        put<std::uint32_t>(out, bitsOf(*real));
    } else {
        putText<std::uint32_t>(out, std::get<std::string>(value));
    }
}

bool takeValue(Reader& in, RowValue& value) {
    std::uint8_t kind = 0;
    if (!in.take(kind)) {
        return false;
    }
    std::uint32_t bits = 0;
    switch (kind) {
    case 0:
        if (!in.take(bits)) {
            return false;
        }
        // Negative numbers survive the trip through unsigned: -1 is stored as four 0xff bytes and
        // converts back to -1.
        value = static_cast<int>(bits);
        return true;
    case 1:
        if (!in.take(bits)) {
            return false;
        }
        value = floatOf(bits);
        return true;
    case 2: {
        std::string text;
        if (!in.takeText<std::uint32_t>(text)) {
            return false;
        }
        value = std::move(text);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

std::string CommitJournal::encode(const Commit& commit) {
    std::string out(kMagic);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(commit.files.size()));
    for (const auto& [name, write] : commit.files) {
        putText<std::uint32_t>(out, name);
        // Only the name and bytes are stored. A decoded commit therefore has empty landedLine
        // texts, and its checkpoint flag is false.
        putText<std::uint64_t>(out, *write.bytes);
    }
    put<std::uint32_t>(out, static_cast<std::uint32_t>(commit.rows.size()));
    for (const auto& [key, value] : commit.rows) {
        putText<std::uint32_t>(out, key);
        putValue(out, value);
    }
    // The checksum is computed before put appends to `out`, so it covers everything from the magic
    // to the last row.
    put<std::uint64_t>(out, checksumOf(out));
    return out;
}

std::optional<Commit> CommitJournal::decode(std::string_view bytes) {
    // The size test also keeps the subtraction below from wrapping on very short input.
    if (bytes.size() < kMagic.size() + sizeof(std::uint64_t) || !bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
    std::uint64_t checksum = 0;
    Reader tail(bytes.substr(body.size()));
    if (!tail.take(checksum) || checksum != checksumOf(body)) {
        return std::nullopt;
    }
    Reader in(body.substr(kMagic.size()));
    Commit commit;
    std::uint32_t files = 0;
    if (!in.take(files)) {
        return std::nullopt;
    }
    // Nothing is reserved from the count; one that is too large simply runs out of bytes and
    // fails.
    for (std::uint32_t i = 0; i < files; ++i) {
        std::string name, contents;
        if (!in.takeText<std::uint32_t>(name) || !in.takeText<std::uint64_t>(contents) ||
            !isPlainFileName(name)) {
            return std::nullopt;
        }
        commit.files.insert_or_assign(
            std::move(name), FileWrite{std::make_shared<const std::string>(std::move(contents)), {}});
    }
    std::uint32_t rows = 0;
    if (!in.take(rows)) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        std::string key;
        RowValue value;
        if (!in.takeText<std::uint32_t>(key) || !takeValue(in, value)) {
            return std::nullopt;
        }
        commit.rows.insert_or_assign(std::move(key), std::move(value));
    }
    // Bytes left over mean that the counts and the contents disagree.
    if (!in.atEnd()) {
        return std::nullopt;
    }
    return commit;
}

} // namespace toad
