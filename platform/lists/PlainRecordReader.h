#pragma once

#include "platform/lists/ByteReader.h"
#include "platform/lists/FieldProgram.h"
#include "platform/lists/IdTable.h"
#include "platform/lists/ObjectGraph.h"
#include "platform/lists/Pool.h"
#include "platform/lists/RecordFields.h"
#include "platform/lists/TextField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

namespace plain_record {

constexpr std::uint8_t tagOf(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

// What the id table notes of an id: its kind in the top two bits, and below them the offset of a
// string's record, or a class object's layout.
constexpr std::uint32_t kString = 1u << 30;
constexpr std::uint32_t kClass = 2u << 30;
constexpr std::uint32_t kOther = 3u << 30;
constexpr std::uint32_t kKind = 3u << 30;

inline std::int32_t load32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

} // namespace plain_record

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
    Pool<PlainValue> nested;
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

    // Whether readFields() can read objects of `layout` by `program`: a step for each member, a
    // text field for each member written as a record, and a number or flag for each bare one.
    template <class Record> bool fits(std::uint32_t layout, const FieldProgram<Record>& program) const;

    // Records of one class come by the hundred, so the plainest of them are read straight into the
    // caller's record: when the next record is the object `id` of `layout`, and each of its members
    // is a string of up to 127 bytes (its own record, or a reference to one read before), a null
    // for a text field, or a bare number or flag, sets the fields of `out` by `program` (`out`'s text
    // fields empty before) and adds the bytes of text set to `textBytes`. For any other record, or
    // any other member, it reads nothing and gives false: next() then reads the record. `program`
    // must fit the layout.
    template <class Record>
    bool readFields(std::int32_t id, std::uint32_t layout, const FieldProgram<Record>& program, Record& out,
                    std::size_t& textBytes);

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
    // The most members readFields() reads of a record: it keeps the strings noted until the end.
    static constexpr std::size_t kMostFields = 16;

    PlainReaderMemory& m_memory;
    IdTable& m_ids;
    std::size_t m_recordsLeft;
    std::int32_t m_rootId = 0;
    std::vector<const ClassLayout*>& m_layouts;
    std::vector<LayoutPlan>& m_plans; // per layout
    std::vector<std::uint8_t>& m_bareTypes;
    std::vector<PlainValue>& m_members;
    std::uint32_t m_memberRoom = 0; // m_members' size
    Pool<PlainValue>& m_nested;
    std::vector<PlainEntry>& m_entries; // of the last array, at the start; as large as any so far
    std::string_view m_arrayHeader;     // of the last array record of the binary form, after its id
};

template <class Record>
bool PlainRecordReader::fits(std::uint32_t layout, const FieldProgram<Record>& program) const {
    using Kind = typename FieldProgram<Record>::Step::Kind;
    const LayoutPlan& plan = m_plans[layout];
    if (program.steps.size() != plan.members || plan.members > kMostFields) {
        return false;
    }
    for (std::uint32_t slot = 0; slot < plan.members; ++slot) {
        const auto bare = static_cast<PrimitiveType>(m_bareTypes[plan.bareTypes + slot]);
        const Kind kind = program.steps[slot].kind;
        const bool fitting = kind == Kind::Text    ? bare == PrimitiveType{}
                             : kind == Kind::Int32 ? bare == PrimitiveType::Int32
                                                   : bare == PrimitiveType::Boolean;
        if (!fitting) {
            return false;
        }
    }
    return true;
}

template <class Record>
bool PlainRecordReader::readFields(std::int32_t id, std::uint32_t layout, const FieldProgram<Record>& program,
                                   Record& out, std::size_t& textBytes) {
    using namespace plain_record;
    using Kind = typename FieldProgram<Record>::Step::Kind;
    const unsigned char* const begin = m_in.position() - m_in.offset();
    const unsigned char* const end = m_in.limit();
    const unsigned char* at = m_in.position();
    const std::size_t members = program.steps.size();
    if (end - at < 9 || at[0] != tagOf(RecordType::ClassWithId) || load32(at + 1) != id ||
        m_recordsLeft <= members || members > kMostFields) {
        return false;
    }
    const IdTable::Dense& ids = m_ids.dense();
    std::uint32_t* const note = ids.slot(id);
    const std::uint32_t* const owner = ids.slot(load32(at + 5));
    if (note == nullptr || *note != 0 || owner == nullptr || *owner != (kClass | layout)) {
        return false;
    }
    at += 9;
    // The object and its strings are noted as they come, as next() notes them, so that a string
    // cannot take the object's id; if the record turns out to be for next(), the notes go again.
    *note = kClass | layout;
    std::array<std::uint32_t*, kMostFields> noted; // the first `notes` of them
    std::size_t notes = 0;
    const auto leave = [&] {
        for (std::size_t i = 0; i < notes; ++i) {
            *noted[i] = 0;
        }
        *note = 0;
        return false;
    };
    const char* const readable = m_bytes.data() + m_bytes.size();
    std::size_t records = 1;
    std::size_t text = 0;
    for (const auto& step : program.steps) {
        if (step.kind == Kind::Int32) {
            if (end - at < 4) {
                return leave();
            }
            out.*step.int32 = load32(at);
            at += 4;
            continue;
        }
        if (step.kind == Kind::Boolean) {
            if (at == end || *at > 1) {
                return leave();
            }
            out.*step.boolean = *at++ != 0;
            continue;
        }
        if (at == end) {
            return leave();
        }
        ++records;
        std::string_view value;
        if (*at == tagOf(RecordType::ObjectNull)) {
            ++at;
            continue; // the field stays empty
        }
        if (*at == tagOf(RecordType::BinaryObjectString) && end - at >= 6 && at[5] < 0x80 &&
            std::size_t(at[5]) <= std::size_t(end - at - 6)) {
            value = {reinterpret_cast<const char*>(at + 6), at[5]};
            // Nearly all of it short ASCII, which two word loads check where 16 bytes can be read.
            const bool ascii =
                value.size() <= 16 && end - at >= 22 && isAsciiWithin16(value.data(), value.size());
            std::uint32_t* const string = ids.slot(load32(at + 1));
            if (!(ascii || isValidUtf8(value)) || string == nullptr || *string != 0) {
                return leave();
            }
            *string = kString | static_cast<std::uint32_t>(at - begin);
            noted[notes++] = string;
            at += 6 + value.size();
        } else if (*at == tagOf(RecordType::MemberReference) && end - at >= 5) {
            const std::uint32_t* const string = ids.slot(load32(at + 1));
            if (string == nullptr || (*string & kKind) != kString ||
                !shortStringAt(*string & ~kKind, value)) {
                return leave();
            }
            at += 5;
        } else {
            return leave();
        }
        setText(out.*step.text, value, readable);
        text += value.size();
    }
    m_in.moveTo(at);
    m_recordsLeft -= records;
    textBytes += text;
    return true;
}

} // namespace toad
