#pragma once

#include "platform/lists/ByteWriter.h"
#include "platform/lists/ObjectGraph.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toad {

// Writes the records of a list file in the order its caller walks its objects, by the rules the
// writers of list files keep: objects numbered from 1 in the order they are met (a value type
// written in place negates its number); a class layout written in full with its first object, and
// later objects of it naming that one; a library record right before the first record that names
// the library, numbered in turn with the objects; runs of null array elements as multiple-null
// records; the end record last. GraphWriter walks an object graph with it; a caller with objects
// of its own can walk those.
class RecordWriter {
  public:
    // `libraries`: what the layouts and array types name by their library ids.
    RecordWriter(std::span<const Library> libraries, std::size_t layouts, std::size_t expectedBytes);

    // The stream header, whose root is the first object numbered: 1.
    void header();
    // The number of an object met for the first time.
    std::int32_t number() { return m_nextId++; }

    // The record of an object of `layout`, the caller's `layoutIndex`-th: its values follow.
    void classRecord(std::int32_t id, std::uint32_t layoutIndex, const ClassLayout& layout) {
        if (const std::int32_t owner = m_layoutOwners[layoutIndex]; owner != 0) {
            char* out = m_out.open(9);
            out = ByteWriter::putI32(ByteWriter::putU8(out, tagOf(RecordType::ClassWithId)), id);
            m_out.close(ByteWriter::putI32(out, owner));
            return;
        }
        fullClassRecord(id, layoutIndex, layout);
    }
    // The record of an array: its elements follow.
    void arrayRecord(std::int32_t id, const ArrayObject& array);

    // The values of the record written last, in the order of its members or elements.
    void string(std::int32_t id, std::string_view text) {
        char* out = m_out.open(text.size() + 10);
        out = ByteWriter::putI32(ByteWriter::putU8(out, tagOf(RecordType::BinaryObjectString)), id);
        m_out.close(ByteWriter::putString(out, text));
    }
    void reference(std::int32_t id) { m_out.tagAndId(tagOf(RecordType::MemberReference), id); }
    void null() { m_out.u8(tagOf(RecordType::ObjectNull)); }
    void nulls(std::int32_t count);
    // Bare values, as members typed primitive are written.
    void int32(std::int32_t value) { m_out.close(ByteWriter::putI32(m_out.open(4), value)); }
    void boolean(bool value) { m_out.close(ByteWriter::putU8(m_out.open(1), value ? 1 : 0)); }
    void bare(PrimitiveType type, std::uint64_t bits); // any primitive but Decimal
    void decimal(std::string_view text);
    // A primitive written as a record of its own: its bare value follows.
    void primitiveRecord(PrimitiveType type);

    // The end record, and the bytes.
    std::string finish();

  private:
    static constexpr std::uint8_t tagOf(RecordType type) { return static_cast<std::uint8_t>(type); }

    void fullClassRecord(std::int32_t id, std::uint32_t layoutIndex, const ClassLayout& layout);
    void typeInfo(const MemberType& type);
    void library(std::int32_t id);

    std::span<const Library> m_libraries;
    ByteWriter m_out;
    std::int32_t m_nextId = 1;
    std::vector<std::int32_t> m_layoutOwners; // per layout: the object written with it in full
    std::unordered_map<std::int32_t, std::int32_t> m_libraryIds; // the caller's to the file's
    std::optional<std::int32_t> m_lastLibrary;                   // one of m_libraryIds' keys
};

} // namespace toad
