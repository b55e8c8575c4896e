#pragma once

#include "platform/lists/ByteReader.h"
#include "platform/lists/IdTable.h"
#include "platform/lists/ObjectGraph.h"
#include "platform/lists/RecordFields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

// A member's value as PlainRecordReader reads it.
struct PlainValue {
    enum class Kind : std::uint8_t { Null, Int32, Boolean, String, Reference, Object };

    Kind kind = Kind::Null;
    // Int32 and Boolean: the value. String: the length of the text. Reference: the id referred to,
    // an object's (references to strings read before come as the strings). Object: its layout.
    std::uint32_t number = 0;
    std::uint32_t first = 0;    // Object: where its members start in PlainRecord::nested
    const char* text = nullptr; // String: into the file

    std::string_view string() const { return {text, number}; }
};

// An array element that refers to an object; the other elements are null.
struct PlainEntry {
    std::int32_t index = 0;
    std::int32_t id = 0;
};

// One object record as PlainRecordReader reads it, good until the next one is read.
struct PlainRecord {
    enum class Kind : std::uint8_t { Class, Array, End };

    Kind kind = Kind::End;
    std::int32_t id = 0;
    std::size_t offset = 0;
    std::uint32_t layout = 0;            // Class
    std::span<const PlainValue> members; // Class: in the layout's order
    std::span<const PlainValue> nested;  // Class: the members of the objects written in place in it
    std::int32_t length = 0;             // Array
    std::span<const PlainEntry> entries; // Array: by ascending index
};

// What readers keep from one file to the next, for a caller that reads many: the room their tables
// took, so that a file allocates nothing that an earlier one of its size did, and the class layouts
// read so far. List files repeat the same few layouts, so a layout whose bytes match one read before
// is taken as it is, unread. One reader at a time uses it.
class PlainReaderMemory {
  private:
    friend class PlainRecordReader;

    // A layout as a class record wrote it, after its id: the bytes, and the libraries they name.
    struct KnownLayout {
        RecordType tag{};
        std::string bytes;
        std::vector<std::int32_t> libraries;
        ClassLayout layout;
    };
    // At the start of a file, more layouts than this are forgotten; within one they are all kept,
    // for its readers point at them.
    static constexpr std::size_t kKeptLayouts = 16;

    IdTable ids{0, 0};
    std::vector<std::unique_ptr<KnownLayout>> known;
    std::vector<const ClassLayout*> layouts; // of the file being read, by its numbering
    std::vector<LayoutPlan> plans;           // per layout of the file
    std::vector<std::uint8_t> bareTypes;
    std::vector<PlainValue> members;
    std::vector<PlainValue> nested;
    std::vector<PlainEntry> entries;
};

// Reads a list file record by record when it holds nothing but the plain forms that writers of
// list files produce: library records; class records (with member types, or reusing a layout)
// whose members are bare ints and booleans, strings, nulls, references, and objects of ints and
// booleans written in place; and arrays of objects with references and nulls. It builds no graph,
// for a caller that makes what it needs of each object as it comes.
//
// It reads as strictly as GraphReader, without its refusals: at anything else - another form of
// record, an id used twice, a record budget spent - next() gives false, and the caller turns to
// GraphReader, which reads every form and names every fault. Bytes it cannot read at all it
// refuses as GraphReader would, by FormatError.
class PlainRecordReader {
  public:
    // The reader uses `memory` until it goes.
    PlainRecordReader(std::string_view bytes, PlainReaderMemory& memory);

    // The stream header: false when it is not one of a list file.
    bool header();
    std::int32_t rootId() const { return m_rootId; }

    // The next object record, after any library records; false at anything not plain.
    bool next(PlainRecord& record);

    const ClassLayout& layout(std::uint32_t index) const { return *m_layouts[index]; }

  private:
    bool readRecord(PlainRecord& record);
    bool readClass(PlainRecord& record, std::int32_t id, std::uint32_t layout, std::size_t at);
    bool sameArrayHeader(std::int32_t& length);
    bool readArray(PlainRecord& record, std::int32_t id, std::int32_t length, std::size_t at);
    bool readObject(PlainRecord& record, std::int32_t id, std::uint32_t layout, const LayoutPlan& plan,
                    std::size_t at);
    bool readMembers(const LayoutPlan& plan, PlainValue* members);
    bool readMembersOneByOne(const LayoutPlan& plan, PlainValue* members, PlainValue* from);
    bool enumerationAt(const unsigned char* at, const IdTable::Dense& ids, PlainValue& value);
    bool readOtherMember(PlainValue& value, PrimitiveType type);
    bool readRecordMember(PlainValue& value);
    bool readString(PlainValue& value, std::size_t at);
    bool readReference(PlainValue& value);
    bool shortStringAt(std::uint32_t offset, std::string_view& text) const;
    bool readValueObject(PlainValue& value, std::uint8_t tag, std::size_t at);
    std::uint32_t readLayout(RecordType tag, std::size_t at);
    const ClassLayout* knownLayout(RecordType tag);
    std::uint32_t addLayout(const ClassLayout& layout);
    std::uint32_t layoutOf(std::int32_t owner) const;
    bool spend(std::size_t records);

    ByteReader m_in;
    RecordFields m_fields{m_in};
    std::string_view m_bytes;
    PlainReaderMemory& m_memory;
    IdTable& m_ids;
    std::size_t m_recordsLeft;
    std::int32_t m_rootId = 0;
    std::vector<const ClassLayout*>& m_layouts;
    std::vector<LayoutPlan>& m_plans; // per layout
    std::vector<std::uint8_t>& m_bareTypes;
    std::vector<PlainValue>& m_members;
    std::uint32_t m_memberRoom = 0; // m_members' size
    std::vector<PlainValue>& m_nested;
    std::vector<PlainEntry>& m_entries; // of the last array, at the start; as large as any so far
    std::string_view m_arrayHeader;     // of the last array record of the binary form, after its id
};

} // namespace toad
