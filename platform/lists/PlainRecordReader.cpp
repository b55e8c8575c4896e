#include "platform/lists/PlainRecordReader.h"

#include "platform/lists/GraphReader.h"

#include <cstring>

namespace toad {

using namespace plain_record;

namespace {

constexpr std::uint32_t kNoLayout = ~0u;

// The most bytes a member that readMembers reads by itself takes: a string record of sixteen bytes.
constexpr std::size_t kMostBytes = 22;

// Whether `size` bytes at `a` and at `b` are the same: a few words, where a call to compare would
// cost more than the comparing.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        std::memcpy(&left, a + at, 8);
        std::memcpy(&right, b + at, 8);
        if (left != right) {
            return false;
        }
    }
    std::memcpy(&left, a + size - 8, 8);
    std::memcpy(&right, b + size - 8, 8);
    return left == right;
}

} // namespace

PlainRecordReader::PlainRecordReader(std::string_view bytes, PlainReaderMemory& memory)
    : m_in(bytes), m_bytes(bytes), m_memory(memory), m_ids(memory.ids),
      m_recordsLeft(ReaderLimits{}.maxRecords), m_layouts(memory.layouts), m_plans(memory.plans),
      m_bareTypes(memory.bareTypes), m_members(memory.members), m_nested(memory.nested),
      m_entries(memory.entries) {
    if (memory.known.size() > PlainReaderMemory::kKeptLayouts) {
        memory.known.clear();
    }
    m_ids.reset(bytes.size(), bytes.size() / 12 + 16);
    m_layouts.clear();
    m_plans.clear();
    m_bareTypes.clear();
    m_nested.truncate(0);
    // Room for what files of the usual shape take, so that reading one grows nothing.
    constexpr std::size_t kMembers = 16;
    if (m_members.size() < kMembers) {
        m_members.resize(kMembers);
        m_entries.resize(kMembers);
    }
    m_memberRoom = static_cast<std::uint32_t>(m_members.size());
}

bool PlainRecordReader::header() {
    // The notes keep offsets in 30 bits; larger files are left to GraphReader.
    if (m_bytes.size() >= kString || m_in.remaining() < 17 ||
        m_in.u8() != tagOf(RecordType::SerializedStreamHeader)) {
        return false;
    }
    m_rootId = m_in.i32();
    m_in.i32(); // header id
    const std::int32_t major = m_in.i32();
    const std::int32_t minor = m_in.i32();
    return major == 1 && minor == 0 && spend(1);
}

bool PlainRecordReader::spend(std::size_t records) {
    if (records > m_recordsLeft) {
        return false;
    }
    m_recordsLeft -= records;
    return true;
}

// Bare ints and booleans, nulls, references and strings of up to sixteen bytes of ASCII are most
// of a list file: they are read in this loop, on the bytes themselves with checks of its own, and
// anything else by readOtherMember (which may add a layout, and so move the bare types). Each
// member is at most one record, so one check of the budget covers the loop's; and each member the
// loop reads takes at most kMostBytes, so one check of the room left covers its reads.
[[gnu::always_inline]] inline bool PlainRecordReader::readMembers(const LayoutPlan& plan,
                                                                  PlainValue* members) {
    if (plan.members > m_recordsLeft) {
        return false;
    }
    const auto* const begin = reinterpret_cast<const unsigned char*>(m_bytes.data());
    const unsigned char* at = m_in.position();
    const unsigned char* const end = m_in.limit();
    PlainValue* const stop = members + plan.members;
    if (std::size_t(end - at) < std::size_t(plan.members) * kMostBytes) {
        return readMembersOneByOne(plan, members, members);
    }
    IdTable::Dense ids = m_ids.dense();
    std::size_t records = 0;
    const std::uint8_t* bare = m_bareTypes.data() + plan.bareTypes;
    for (PlainValue* value = members; value != stop; ++value, ++bare) {
        const auto type = static_cast<PrimitiveType>(*bare);
        if (type == PrimitiveType{}) {
            const std::uint8_t tag = at[0];
            if (tag == tagOf(RecordType::BinaryObjectString)) {
                // A string record: its tag, id, one-byte length and text, sixteen bytes of text to
                // look at; the text and a value of the string are all a reader of it takes.
                const std::size_t length = at[5];
                if (length <= 16 && isAsciiWithin16(reinterpret_cast<const char*>(at + 6), length)) {
                    std::uint32_t* const note = ids.slot(load32(at + 1));
                    if (note != nullptr && *note == 0) {
                        *note = kString | static_cast<std::uint32_t>(at - begin);
                        value->kind = PlainValue::Kind::String;
                        value->number = static_cast<std::uint32_t>(length);
                        value->text = reinterpret_cast<const char*>(at + 6);
                        at += 6 + length;
                        ++records;
                        continue;
                    }
                }
            } else if (tag == tagOf(RecordType::ObjectNull)) {
                value->kind = PlainValue::Kind::Null;
                ++at;
                ++records;
                continue;
            } else if (tag == tagOf(RecordType::MemberReference)) {
                const std::int32_t id = load32(at + 1);
                const std::uint32_t* const note = ids.slot(id);
                std::string_view text;
                if (note != nullptr && (*note & kKind) != kString) {
                    value->kind = PlainValue::Kind::Reference;
                    value->number = static_cast<std::uint32_t>(id);
                    at += 5;
                    ++records;
                    continue;
                }
                if (note != nullptr && shortStringAt(*note & ~kKind, text)) {
                    value->kind = PlainValue::Kind::String;
                    value->number = static_cast<std::uint32_t>(text.size());
                    value->text = text.data();
                    at += 5;
                    ++records;
                    continue;
                }
            } else if (tag == tagOf(RecordType::ClassWithId) && enumerationAt(at, ids, *value)) {
                // An enumeration written in place: its tag, id, the object that has its layout, and
                // its one int.
                at += 13;
                ++records;
                continue;
            }
        } else if (type == PrimitiveType::Int32) {
            value->kind = PlainValue::Kind::Int32;
            value->number = static_cast<std::uint32_t>(load32(at));
            at += 4;
            continue;
        } else if (type == PrimitiveType::Boolean && *at <= 1) {
            value->kind = PlainValue::Kind::Boolean;
            value->number = *at++;
            continue;
        }
        m_in.moveTo(at);
        m_recordsLeft -= records;
        records = 0;
        const std::size_t slot = static_cast<std::size_t>(value - members);
        if (!readOtherMember(*value, type)) {
            return false;
        }
        at = m_in.position();
        if (std::size_t(end - at) < std::size_t(stop - value - 1) * kMostBytes) {
            return readMembersOneByOne(plan, members, value + 1);
        }
        ids = m_ids.dense();
        bare = m_bareTypes.data() + plan.bareTypes + slot;
    }
    m_in.moveTo(at);
    m_recordsLeft -= records;
    return true;
}

// The members from `from` on, of a record near the end of the file.
bool PlainRecordReader::readMembersOneByOne(const LayoutPlan& plan, PlainValue* members, PlainValue* from) {
    for (PlainValue* value = from; value != members + plan.members; ++value) {
        const auto slot = static_cast<std::size_t>(value - members);
        if (!readOtherMember(*value, static_cast<PrimitiveType>(m_bareTypes[plan.bareTypes + slot]))) {
            return false;
        }
    }
    return true;
}

// Whether the record at `at` (with kMostBytes to read) is an object of an enumeration's layout - one
// bare int - whose ids are in the dense range; if so, takes it as `value`.
bool PlainRecordReader::enumerationAt(const unsigned char* at, const IdTable::Dense& ids, PlainValue& value) {
    std::uint32_t* const note = ids.slot(load32(at + 1));
    const std::uint32_t* const owner = ids.slot(load32(at + 5));
    if (note == nullptr || *note != 0 || owner == nullptr || (*owner & kKind) != kClass) {
        return false;
    }
    const std::uint32_t layout = *owner & ~kKind;
    const LayoutPlan& plan = m_plans[layout];
    if (plan.members != 1 ||
        static_cast<PrimitiveType>(m_bareTypes[plan.bareTypes]) != PrimitiveType::Int32) {
        return false;
    }
    *note = kClass | layout;
    value = {PlainValue::Kind::Object, layout, static_cast<std::uint32_t>(m_nested.size()), nullptr};
    m_nested.push_back({PlainValue::Kind::Int32, static_cast<std::uint32_t>(load32(at + 9)), 0, nullptr});
    return true;
}

// A member the loop of readMembers leaves: a longer string, an object written in place, a bare
// value of another type (not plain), or any member near the end of the file.
bool PlainRecordReader::readOtherMember(PlainValue& value, PrimitiveType type) {
    if (type == PrimitiveType::Int32) {
        value = {PlainValue::Kind::Int32, static_cast<std::uint32_t>(m_in.i32()), 0, nullptr};
        return true;
    }
    if (type == PrimitiveType::Boolean) {
        const std::uint8_t byte = m_in.u8();
        value = {PlainValue::Kind::Boolean, byte, 0, nullptr};
        return byte <= 1;
    }
    return type == PrimitiveType{} && readRecordMember(value);
}

inline std::uint32_t PlainRecordReader::layoutOf(std::int32_t owner) const {
    const std::uint32_t note = m_ids.find(owner);
    return (note & kKind) == kClass ? note & ~kKind : kNoLayout;
}

// The members of a class object whose record is read up to them.
[[gnu::always_inline]] inline bool PlainRecordReader::readObject(PlainRecord& record, std::int32_t id,
                                                                 std::uint32_t layout, const LayoutPlan& plan,
                                                                 std::size_t at) {
    m_nested.truncate(0);
    if (!readMembers(plan, m_members.data())) {
        return false;
    }
    record.kind = PlainRecord::Kind::Class;
    record.id = id;
    record.offset = at;
    record.layout = layout;
    record.members = std::span(m_members).first(plan.members);
    record.nested = m_nested.view();
    return true;
}

bool PlainRecordReader::next(PlainRecord& record) {
    // Most records are objects of a layout read before, with ids in the dense range: those are read
    // here, without a call, and all others by readRecord.
    if (m_recordsLeft == 0 || m_in.remaining() < 9 || m_in.peek() != tagOf(RecordType::ClassWithId)) {
        return readRecord(record);
    }
    const std::int32_t id = m_in.peekI32(1);
    const IdTable::Dense& ids = m_ids.dense();
    std::uint32_t* const note = ids.slot(id);
    const std::uint32_t* const owner = ids.slot(m_in.peekI32(5));
    if (note == nullptr || *note != 0 || owner == nullptr || (*owner & kKind) != kClass) {
        return readRecord(record);
    }
    const std::uint32_t layout = *owner & ~kKind;
    // A copy: an object written in place may add a layout, and move the plans.
    const LayoutPlan plan = m_plans[layout];
    if (plan.members > m_in.remaining() - 9 || plan.members > m_memberRoom) {
        return readRecord(record);
    }
    const std::size_t at = m_in.offset();
    m_in.skip(9);
    --m_recordsLeft;
    *note = kClass | layout;
    return readObject(record, id, layout, plan, at);
}

bool PlainRecordReader::readRecord(PlainRecord& record) {
    for (;;) {
        const std::size_t at = m_in.offset();
        if (m_in.atEnd() || !spend(1)) {
            return false;
        }
        const auto tag = static_cast<RecordType>(m_in.u8());
        switch (tag) {
        case RecordType::BinaryLibrary:
            m_fields.skipLibrary(at);
            continue;
        case RecordType::MessageEnd:
            record = PlainRecord{};
            return m_in.atEnd();
        case RecordType::ClassWithId: {
            const std::int32_t id = m_in.i32();
            const std::uint32_t layout = layoutOf(m_in.i32());
            return layout != kNoLayout && readClass(record, id, layout, at);
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            const std::int32_t id = m_in.i32();
            const std::uint32_t layout = readLayout(tag, at);
            return layout != kNoLayout && readClass(record, id, layout, at);
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySingleObject: {
            const std::int32_t id = m_in.i32();
            std::int32_t length = 0;
            if (tag != RecordType::BinaryArray || !sameArrayHeader(length)) {
                const std::size_t from = m_in.offset();
                const RecordFields::ArrayHeader array = m_fields.arrayHeader(tag, at);
                if (array.primitives) {
                    return false;
                }
                if (tag == RecordType::BinaryArray) {
                    m_arrayHeader = m_bytes.substr(from, m_in.offset() - from);
                }
                length = array.length;
            }
            return readArray(record, id, length, at);
        }
        default:
            return false;
        }
    }
}

// The layout of a class record with member types, read up to its id; kNoLayout when it names a
// library that is not in the file before it (which GraphReader refuses).
std::uint32_t PlainRecordReader::readLayout(RecordType tag, std::size_t at) {
    if (const ClassLayout* known = knownLayout(tag)) {
        return addLayout(*known);
    }
    const unsigned char* const from = m_in.position();
    auto known = std::make_unique<PlainReaderMemory::KnownLayout>();
    known->tag = tag;
    known->layout = m_fields.classLayout(tag, at);
    known->bytes.assign(reinterpret_cast<const char*>(from), m_in.position() - from);
    if (known->layout.library) {
        known->libraries.push_back(*known->layout.library);
    }
    for (const MemberType& type : known->layout.memberTypes) {
        if (type.type == BinaryType::Class) {
            known->libraries.push_back(type.library);
        }
    }
    m_memory.known.push_back(std::move(known));
    return addLayout(m_memory.known.back()->layout);
}

// A layout read before whose bytes come next, taken when every library it names is in the file.
const ClassLayout* PlainRecordReader::knownLayout(RecordType tag) {
    const auto* const at = reinterpret_cast<const char*>(m_in.position());
    for (const auto& known : m_memory.known) {
        if (known->tag != tag || known->bytes.size() > m_in.remaining() ||
            std::memcmp(at, known->bytes.data(), known->bytes.size()) != 0) {
            continue;
        }
        for (const std::int32_t library : known->libraries) {
            if (!m_fields.knowsLibrary(library)) {
                return nullptr;
            }
        }
        m_in.skip(known->bytes.size());
        return &known->layout;
    }
    return nullptr;
}

std::uint32_t PlainRecordReader::addLayout(const ClassLayout& layout) {
    m_plans.push_back(RecordFields::plan(layout, m_bareTypes));
    m_layouts.push_back(&layout);
    return static_cast<std::uint32_t>(m_layouts.size() - 1);
}

bool PlainRecordReader::readClass(PlainRecord& record, std::int32_t id, std::uint32_t layout,
                                  std::size_t at) {
    // A copy: an object written in place may add a layout, and move the plans.
    const LayoutPlan plan = m_plans[layout];
    if (id == 0 || !m_ids.insert(id, kClass | layout) || plan.members > m_in.remaining()) {
        return false;
    }
    if (plan.members > m_memberRoom) {
        m_members.resize(plan.members);
        m_memberRoom = plan.members;
    }
    return readObject(record, id, layout, plan, at);
}

bool PlainRecordReader::readRecordMember(PlainValue& value) {
    for (;;) {
        const std::size_t at = m_in.offset();
        if (m_in.atEnd() || !spend(1)) {
            return false;
        }
        const std::uint8_t tag = m_in.u8();
        switch (static_cast<RecordType>(tag)) {
        case RecordType::BinaryObjectString:
            return readString(value, at);
        case RecordType::ObjectNull:
            value = PlainValue{};
            return true;
        case RecordType::MemberReference:
            return readReference(value);
        case RecordType::BinaryLibrary:
            // A library record may come right before the class record that names it.
            m_fields.skipLibrary(at);
            continue;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return readValueObject(value, tag, at);
        default:
            return false;
        }
    }
}

bool PlainRecordReader::readString(PlainValue& value, std::size_t at) {
    const std::int32_t id = m_in.i32();
    const std::string_view text = m_in.stringView();
    if (id == 0 || !m_ids.insert(id, kString | static_cast<std::uint32_t>(at))) {
        return false;
    }
    value = {PlainValue::Kind::String, static_cast<std::uint32_t>(text.size()), 0, text.data()};
    return true;
}

// The text of the string record at `offset`, read before, when its length takes one byte.
bool PlainRecordReader::shortStringAt(std::uint32_t offset, std::string_view& text) const {
    // The record's tag, its id, and then its text.
    const auto length = static_cast<unsigned char>(m_bytes[offset + 5]);
    if (length >= 0x80) {
        return false;
    }
    text = m_bytes.substr(offset + 6, length);
    return true;
}

// A reference to a string read before is the string itself; any other stays a reference.
bool PlainRecordReader::readReference(PlainValue& value) {
    const std::int32_t id = m_in.i32();
    const std::uint32_t note = m_ids.find(id);
    if ((note & kKind) != kString) {
        value = {PlainValue::Kind::Reference, static_cast<std::uint32_t>(id), 0, nullptr};
        return true;
    }
    // The string's record, read before: its tag, its id, and then its text.
    ByteReader string(m_bytes.substr((note & ~kKind) + 5));
    const std::string_view text = string.stringView();
    value = {PlainValue::Kind::String, static_cast<std::uint32_t>(text.size()), 0, text.data()};
    return true;
}

// An object of ints and booleans written in place, such as an enumeration.
bool PlainRecordReader::readValueObject(PlainValue& value, std::uint8_t tag, std::size_t at) {
    const std::int32_t id = m_in.i32();
    const std::uint32_t layout = tag == tagOf(RecordType::ClassWithId)
                                     ? layoutOf(m_in.i32())
                                     : readLayout(static_cast<RecordType>(tag), at);
    if (layout == kNoLayout || !m_plans[layout].intsAndBooleans || id == 0 ||
        !m_ids.insert(id, kClass | layout)) {
        return false;
    }
    const LayoutPlan& plan = m_plans[layout];
    value = {PlainValue::Kind::Object, layout, static_cast<std::uint32_t>(m_nested.size()), nullptr};
    for (std::uint32_t slot = 0; slot < plan.members; ++slot) {
        if (static_cast<PrimitiveType>(m_bareTypes[plan.bareTypes + slot]) == PrimitiveType::Int32) {
            m_nested.push_back({PlainValue::Kind::Int32, static_cast<std::uint32_t>(m_in.i32()), 0, nullptr});
            continue;
        }
        const std::uint8_t byte = m_in.u8();
        if (byte > 1) {
            return false;
        }
        m_nested.push_back({PlainValue::Kind::Boolean, byte, 0, nullptr});
    }
    return true;
}

// Whether the array record read up to its id has the header of the one before but for its length:
// arrays of a list file are mostly of one element class. If so, reads the header.
bool PlainRecordReader::sameArrayHeader(std::int32_t& length) {
    // The header: the array type and rank (five bytes), the length, and the element type.
    constexpr std::size_t kLengthAt = 5;
    const std::string_view last = m_arrayHeader;
    const auto* const at = reinterpret_cast<const char*>(m_in.position());
    if (last.empty() || m_in.remaining() < last.size() || !sameBytes(at, last.data(), kLengthAt) ||
        !sameBytes(at + kLengthAt + 4, last.data() + kLengthAt + 4, last.size() - kLengthAt - 4)) {
        return false;
    }
    length = load32(m_in.position() + kLengthAt);
    if (length < 0) {
        return false; // refused by the full read
    }
    m_in.skip(last.size());
    return true;
}

bool PlainRecordReader::readArray(PlainRecord& record, std::int32_t id, std::int32_t length, std::size_t at) {
    if (id == 0 || !m_ids.insert(id, kOther)) {
        return false;
    }
    // References and runs of nulls: with the cursor in locals, each element at most a record, and
    // room for as many references as the bytes left can hold.
    const unsigned char* from = m_in.position();
    const unsigned char* const end = m_in.limit();
    std::size_t recordsLeft = m_recordsLeft;
    const std::size_t room = std::min(std::size_t(length), m_in.remaining() / 5);
    if (room > m_entries.size()) {
        m_entries.resize(room);
    }
    PlainEntry* const first = m_entries.data();
    PlainEntry* entry = first;
    for (std::int32_t index = 0; index < length;) {
        if (from == end || recordsLeft == 0) {
            return false;
        }
        --recordsLeft;
        const auto tag = static_cast<RecordType>(*from);
        std::int32_t nulls = 1;
        if (tag == RecordType::MemberReference && end - from >= 5) {
            *entry++ = {index, load32(from + 1)};
            from += 5;
            ++index;
            continue;
        }
        if (tag == RecordType::ObjectNull) {
            from += 1;
        } else if (tag == RecordType::ObjectNullMultiple256 && end - from >= 2) {
            nulls = from[1];
            from += 2;
        } else if (tag == RecordType::ObjectNullMultiple && end - from >= 5) {
            nulls = load32(from + 1);
            from += 5;
        } else {
            return false;
        }
        if (nulls < 1 || nulls > length - index) {
            return false;
        }
        index += nulls;
    }
    m_in.moveTo(from);
    m_recordsLeft = recordsLeft;
    record = PlainRecord{PlainRecord::Kind::Array, id, at, 0, {}, {}, length, std::span(first, entry)};
    return true;
}

} // namespace toad
