// Index: record tags and their names; the reader's bookkeeping (IdTarget, Frame,
// PendingReference); StreamParser: the header and the top-level records, the fast loops over
// plain members and elements, filling classes and arrays, strings and primitives, object records,
// references resolved and loops refused; GraphReader's entry points at the end.

#include "platform/lists/GraphReader.h"

#include "platform/lists/ByteReader.h"
#include "platform/lists/IdTable.h"
#include "platform/lists/RecordFields.h"

#include <algorithm>
#include <limits>

namespace toad {

namespace {

constexpr std::uint8_t tagOf(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

bool isObjectRecord(std::uint8_t tag) {
    switch (static_cast<RecordType>(tag)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
        return true;
    default:
        return false;
    }
}

std::string describeTag(std::uint8_t tag) {
    const std::string_view name = recordTypeName(tag);
    if (name == "unknown record") {
        return "unknown record type " + std::to_string(tag);
    }
    return std::string(name);
}

// What an object id names, as the id table notes it: an object of the graph or a string slot.
struct IdTarget {
    static constexpr std::uint32_t kString = 0x8000'0000;

    static std::uint32_t object(std::uint32_t index) { return index + 1; }
    static std::uint32_t string(std::uint32_t slot) { return kString | slot; }
    static bool isObject(std::uint32_t target) { return target != 0 && (target & kString) == 0; }
    static GraphValue value(std::uint32_t target) {
        return (target & kString) != 0 ? GraphValue::string(target & ~kString)
                                       : GraphValue::object(target - 1);
    }
};

// A class or array whose members or elements are still being read.
struct Frame {
    std::uint32_t object = 0;
    std::int32_t next = 0;
    std::int32_t count = 0;
    bool isArray = false;
    std::uint8_t barePrimitive = 0; // arrays of primitives: the element type, written bare
    // Classes: the first member in the graph's member pool. Arrays: where the entries read so far
    // start on the parser's entry stack.
    std::uint32_t first = 0;
    std::uint32_t bareTypes = 0; // classes: where the layout's bare member types start
    ArrayHandle array;           // arrays
};

// A reference record, resolved once the whole file is read (it may point forward).
struct PendingReference {
    std::uint32_t holder = 0; // the object that holds the reference
    // Classes: the member's place in the graph's member pool. Arrays: the place in its entries.
    std::uint32_t slot = 0;
    std::int32_t id = 0;
    std::uint32_t offset = 0;
    bool inArray = false;
};

class StreamParser {
  public:
    // Strings point into the file: into the graph's copy of it, or into `bytes` themselves when
    // the graph borrows them.
    StreamParser(std::string_view bytes, const ReaderLimits& limits, bool borrow)
        : m_in(bytes), m_limits(limits), m_recordsLeft(limits.maxRecords),
          m_ids(bytes.size(), std::min(limits.maxRecords, bytes.size() / 12 + 16)) {
        if (!borrow) {
            m_in = ByteReader(m_graph.holdText(bytes));
        }
        // Room in proportion to the file, as much as a file of the usual shape takes (mostly short
        // strings, a class record per seven of them), so that it is read without regrowth.
        const std::size_t records = std::min(bytes.size(), limits.maxRecords);
        m_graph.reserve({records / 48, records / 16, records / 10, records / 256, records / 64});
        m_pending.reserve(records / 48);
    }

    ObjectGraph parse() {
        readHeader();
        readRecords();
        if (!m_in.atEnd()) {
            refuse(m_in.offset(), "bytes after the end record");
        }
        const bool mayLoop = resolveReferences();
        setRoot();
        if (mayLoop) {
            refuseCycles();
        }
        return std::move(m_graph);
    }

  private:
    void readHeader() {
        if (m_in.atEnd() || m_in.u8() != tagOf(RecordType::SerializedStreamHeader)) {
            refuse(0, "not a list file: no stream header");
        }
        m_rootId = m_in.i32();
        m_in.i32(); // header id: unused by object graphs
        const std::int32_t major = m_in.i32();
        const std::int32_t minor = m_in.i32();
        if (major != 1 || minor != 0) {
            refuse(0,
                   "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        }
        countRecord(0);
    }

    // Up to the end record. The bulk of a list file is read by the loops of readPlainRecords,
    // readPlainMembers and readPlainElements, which read the common forms of records and make no
    // calls; everything else, and every refusal but a few, is left to the general readers.
    void readRecords() {
        for (;;) {
            if (!m_stack.empty()) {
                fillInnermost();
                continue;
            }
            readPlainRecords();
            if (m_stack.empty() && !readTopLevelRecord()) {
                return;
            }
        }
    }

    void countRecord(std::size_t at, std::size_t count = 1) {
        if (count > m_recordsLeft) {
            refuseRecords(at);
        }
        m_recordsLeft -= count;
    }

    [[noreturn]] [[gnu::cold]] void refuseRecords(std::size_t at) const {
        refuse(at, "more than ", std::int64_t(m_limits.maxRecords), " records");
    }

    // The cursor and the record budget of a loop that reads many records: copies of m_in and
    // m_recordsLeft that the compiler can keep in registers. They go back (put) before any step
    // that reads through m_in itself, and are taken again after it.
    struct Reading {
        ByteReader in;
        std::size_t recordsLeft;
    };
    Reading take() const { return {m_in, m_recordsLeft}; }
    void put(const Reading& reading) {
        m_in = reading.in;
        m_recordsLeft = reading.recordsLeft;
    }

    // As Reading, for the loops that make no calls: with appenders of strings and of references,
    // which must have room for all the loop may add, and the ids. These loops leave the record
    // budget out of their inner loops: they start only with budget for all they may read, and
    // count what they read.
    struct PlainReading {
        ByteReader in;
        Pool<StringText>::Appender strings;
        Pool<PendingReference>::Appender pending;
        IdTable::Dense ids;
        std::size_t records = 0; // read so far
    };
    PlainReading takePlain() {
        return {m_in, m_graph.stringAppender(), Pool<PendingReference>::Appender(m_pending), m_ids.dense(),
                0};
    }
    void putPlain(PlainReading& reading) {
        m_in = reading.in;
        reading.strings.close();
        reading.pending.close();
        m_recordsLeft -= reading.records;
    }

    [[gnu::always_inline]] std::uint8_t readTag(Reading& reading, std::size_t at) {
        if (reading.in.atEnd()) {
            refuse(at, "file ends before the end record");
        }
        if (reading.recordsLeft == 0) {
            refuseRecords(at);
        }
        --reading.recordsLeft;
        return reading.in.u8();
    }

    // The tag of the record in a value's place, after any library records that come before it.
    std::uint8_t readValueTag(std::size_t& at) {
        Reading reading = take();
        at = reading.in.offset();
        std::uint8_t tag = readTag(reading, at);
        put(reading);
        // A library record may come right before the class record that names it.
        while (tag == tagOf(RecordType::BinaryLibrary)) {
            readLibrary(at);
            reading = take();
            at = reading.in.offset();
            tag = readTag(reading, at);
            put(reading);
        }
        return tag;
    }

    // Returns false once the end record is read.
    bool readTopLevelRecord() {
        const std::size_t at = m_in.offset();
        Reading reading = take();
        const std::uint8_t tag = readTag(reading, at);
        put(reading);
        if (tag == tagOf(RecordType::MessageEnd)) {
            return false;
        }
        if (tag == tagOf(RecordType::BinaryLibrary)) {
            readLibrary(at);
            return true;
        }
        if (!isObjectRecord(tag)) {
            refuseTag(at, tag, " at the top level");
        }
        readObjectRecord(tag, at, false);
        return true;
    }

    // Reads top-level records for as long as they are class records that reuse a layout, with an
    // id in the dense range and room in the graph: the objects of a list file but its first few.
    // Their members are read as far as they are plain (see readPlainMembers). Stops at any other
    // record, leaving it unread, or at a member that is not plain, with its object open.
    [[gnu::noinline]] void readPlainRecords() {
        if (m_limits.maxDepth == 0) {
            return; // no object may have members then: open() refuses the first
        }
        PlainReading reading = takePlain();
        ByteReader& in = reading.in;
        Frame frame;
        std::size_t at = 0;
        for (;;) {
            if (in.remaining() < 9 || in.peek() != tagOf(RecordType::ClassWithId)) {
                break;
            }
            const ByteReader record = in;
            in.u8();
            const std::int32_t id = in.i32();
            const std::uint32_t layout = plainLayoutOf(reading.ids, in.i32());
            const LayoutPlan info = layout != kNoLayout ? m_plans[layout] : LayoutPlan{};
            std::uint32_t* const idSlot = reading.ids.slot(id);
            // Budget for the record and one per member.
            if (layout == kNoLayout || idSlot == nullptr || *idSlot != 0 || info.members > in.remaining() ||
                info.members >= m_recordsLeft - reading.records || !m_graph.hasRoomFor(1, info.members) ||
                !reading.strings.hasRoomFor(info.members) || !reading.pending.hasRoomFor(info.members)) {
                in = record;
                break;
            }
            ++reading.records;
            const auto index = static_cast<std::uint32_t>(m_graph.objects().size());
            *idSlot = IdTarget::object(index);
            const ClassObject cls = m_graph.reserveUnsetMembers(layout, info.members);
            m_graph.emplaceObject(id, record.offset(), false, cls);
            frame = {index, 0, std::int32_t(info.members), false, 0, cls.firstMember, info.bareTypes, {}};
            at = record.offset();
            if (!readPlainObjectMembers(reading, frame, 1)) {
                break;
            }
            frame.count = 0;
        }
        putPlain(reading);
        open(frame, at);
    }

    static constexpr std::uint32_t kNoLayout = ~0u;

    // The layout of the class object `owner`, when its id is in the dense range; kNoLayout otherwise.
    std::uint32_t plainLayoutOf(const IdTable::Dense& ids, std::int32_t owner) const {
        const std::uint32_t* const slot = ids.slot(owner);
        const std::uint32_t target = slot != nullptr ? *slot : 0;
        const ClassObject* cls = IdTarget::isObject(target) ? m_graph.object(target - 1).asClass() : nullptr;
        return cls != nullptr ? cls->layout : kNoLayout;
    }

    // Reads the members of a class from `frame.next` on for as long as they are plain, as nearly
    // every member of a list file is: a bare int or boolean, a null, a reference, a string record
    // of short ASCII text, or an object of ints and booleans written in place (an enumeration),
    // with ids in the dense range. True when it read them all; otherwise `frame.next` is the first
    // one it did not read. `depth`: the frames open with this one.
    [[gnu::always_inline]] bool readPlainObjectMembers(PlainReading& reading, Frame& frame,
                                                       std::size_t depth) {
        for (;;) {
            frame.next = static_cast<std::int32_t>(readPlainMembers(reading, frame));
            if (frame.next == frame.count) {
                return true;
            }
            if (depth >= m_limits.maxDepth) {
                return false;
            }
            const std::optional<ByteReader> after = readPlainValueObject(
                reading.in, reading.ids, m_graph.pooledMember(frame.first + std::uint32_t(frame.next)));
            if (!after) {
                return false;
            }
            reading.in = *after;
            ++reading.records;
            ++frame.next;
        }
    }

    // The members of readPlainObjectMembers but value objects: the loop makes no calls, so that its
    // state stays in registers. Returns the first member it did not read.
    [[gnu::always_inline]] std::uint32_t readPlainMembers(PlainReading& reading, const Frame& frame) {
        ByteReader in = reading.in;
        Pool<StringText>::Appender strings = reading.strings;
        const IdTable::Dense ids = reading.ids;
        std::size_t records = reading.records;
        // The members and their bare types advance together; the slot is where the types stop.
        GraphValue* member = &m_graph.pooledMember(frame.first + std::uint32_t(frame.next));
        const std::uint8_t* const bareTypes = m_bareTypes.data() + frame.bareTypes;
        const std::uint8_t* bare = bareTypes + frame.next;
        const std::uint8_t* const bareEnd = bareTypes + frame.count;
        for (; bare != bareEnd; ++bare, ++member) {
            const auto type = static_cast<PrimitiveType>(*bare);
            if (type == PrimitiveType{}) {
                if (readPlainString(in, strings, ids, *member)) {
                    ++records;
                    continue;
                }
                if (in.atEnd()) {
                    break;
                }
                const std::uint8_t tag = in.peek();
                if (tag == tagOf(RecordType::ObjectNull)) {
                    in.u8();
                    *member = GraphValue::null();
                } else if (tag == tagOf(RecordType::MemberReference) && in.remaining() >= 5) {
                    const auto at = static_cast<std::uint32_t>(in.offset());
                    const auto slot = static_cast<std::uint32_t>(bare - bareTypes);
                    in.u8();
                    reading.pending.emplace(frame.object, frame.first + slot, in.i32(), at, false);
                    *member = GraphValue::null();
                } else {
                    break;
                }
                ++records;
            } else if (type == PrimitiveType::Int32) {
                *member = GraphValue::int32(in.i32());
            } else if (type == PrimitiveType::Boolean) {
                *member = readBoolean(in);
            } else {
                break;
            }
        }
        reading.in = in;
        reading.strings = strings;
        reading.records = records;
        return static_cast<std::uint32_t>(bare - bareTypes);
    }

    // An object written in place of a layout whose members are all bare ints and booleans, such as
    // an enumeration, with its ids in the dense range and room in the graph: the cursor after it,
    // or nothing when the next record is not one.
    [[gnu::noinline]] std::optional<ByteReader> readPlainValueObject(ByteReader in, const IdTable::Dense& ids,
                                                                     GraphValue& value) {
        const std::size_t at = in.offset();
        if (in.remaining() < 9 || in.peek() != tagOf(RecordType::ClassWithId)) {
            return std::nullopt;
        }
        in.u8();
        const std::int32_t id = in.i32();
        const std::uint32_t layout = plainLayoutOf(ids, in.i32());
        const LayoutPlan info = layout != kNoLayout ? m_plans[layout] : LayoutPlan{};
        std::uint32_t* const idSlot = ids.slot(id);
        if (!info.intsAndBooleans || idSlot == nullptr || *idSlot != 0 || info.members > in.remaining() ||
            !m_graph.hasRoomFor(1, info.members)) {
            return std::nullopt;
        }
        const auto index = static_cast<std::uint32_t>(m_graph.objects().size());
        *idSlot = IdTarget::object(index);
        const ClassObject cls = m_graph.reserveUnsetMembers(layout, info.members);
        m_graph.emplaceObject(id, at, true, cls);
        GraphValue* const members = &m_graph.pooledMember(cls.firstMember);
        const std::uint8_t* const bareTypes = m_bareTypes.data() + info.bareTypes;
        for (std::uint32_t slot = 0; slot < info.members; ++slot) {
            members[slot] = static_cast<PrimitiveType>(bareTypes[slot]) == PrimitiveType::Int32
                                ? GraphValue::int32(in.i32())
                                : readBoolean(in);
        }
        value = GraphValue::object(index);
        return in;
    }

    // A string record of short ASCII text with an id in the dense range, or nothing read.
    [[gnu::always_inline]] static bool readPlainString(ByteReader& in, Pool<StringText>::Appender& strings,
                                                       const IdTable::Dense& ids, GraphValue& value) {
        std::int32_t id = 0;
        std::string_view text;
        if (!in.peekShortAsciiRecord(tagOf(RecordType::BinaryObjectString), id, text)) {
            return false;
        }
        std::uint32_t* const idSlot = ids.slot(id);
        if (idSlot == nullptr) {
            return false;
        }
        if (*idSlot != 0) {
            refuseObjectId(id, in.offset());
        }
        const auto string = static_cast<std::uint32_t>(strings.size());
        *idSlot = IdTarget::string(string);
        in.skipTo(text);
        strings.emplace(text.data(), static_cast<std::uint32_t>(text.size()));
        value = GraphValue::string(string);
        return true;
    }

    // Reads the innermost open object's members or elements until it is full, or until one of them
    // is an object record: that object may then be the innermost, and is filled first.
    void fillInnermost() {
        Frame& frame = m_stack.back();
        const bool full = frame.isArray ? fillArray(frame) : fillClass(frame);
        if (full) {
            closeInnermost();
        }
    }

    void closeInnermost() {
        const Frame& frame = m_stack.back();
        if (frame.isArray) {
            const std::span<const ArrayObject::Entry> read = m_entries.view().subspan(frame.first);
            m_graph.setEntries(m_graph.array(frame.array), read);
            m_entries.truncate(frame.first);
        }
        m_stack.pop_back();
    }

    // True once every member is read; false when a member was an object record, whose frame (if it
    // opened one) is then the innermost, and this object's next member follows in turn.
    bool fillClass(Frame& frame) {
        const auto count = static_cast<std::uint32_t>(frame.count);
        for (auto slot = static_cast<std::uint32_t>(frame.next);; ++slot) {
            slot = readPlainMembersOf(frame, slot);
            if (slot == count) {
                return true;
            }
            if (readMember(frame, slot)) {
                return false;
            }
        }
    }

    [[gnu::noinline]] std::uint32_t readPlainMembersOf(Frame& frame, std::uint32_t slot) {
        const auto count = static_cast<std::uint32_t>(frame.count);
        if (count - slot > m_recordsLeft) {
            return slot;
        }
        // A member adds at most one string or reference, of five bytes or more.
        const std::size_t room = std::min<std::size_t>(count - slot, m_in.remaining() / 5 + 1);
        m_graph.makeRoomForStrings(room);
        m_pending.makeRoom(room);
        PlainReading reading = takePlain();
        frame.next = static_cast<std::int32_t>(slot);
        readPlainObjectMembers(reading, frame, m_stack.size());
        putPlain(reading);
        return static_cast<std::uint32_t>(frame.next);
    }

    // Any one member: true when it is an object record (see fillClass).
    [[gnu::noinline]] bool readMember(Frame& frame, std::uint32_t slot) {
        const std::uint32_t member = frame.first + slot;
        if (const std::uint8_t bare = m_bareTypes[frame.bareTypes + slot]) {
            m_graph.pooledMember(member) = readPrimitive(static_cast<PrimitiveType>(bare));
            return false;
        }
        std::size_t at = 0;
        const std::uint8_t tag = readValueTag(at);
        switch (static_cast<RecordType>(tag)) {
        case RecordType::BinaryObjectString:
            m_graph.pooledMember(member) = readString(at);
            return false;
        case RecordType::ObjectNull:
            m_graph.pooledMember(member) = GraphValue::null();
            return false;
        case RecordType::MemberReference:
            m_graph.pooledMember(member) = GraphValue::null();
            m_pending.push_back({frame.object, member, m_in.i32(), static_cast<std::uint32_t>(at), false});
            return false;
        case RecordType::MemberPrimitiveTyped:
            m_graph.pooledMember(member) = readPrimitive(RecordFields::primitiveType(m_in, at));
            return false;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            refuse(at, "multiple-null record outside an array");
        default:
            break;
        }
        if (!isObjectRecord(tag)) {
            refuseTag(at, tag, " where a value is expected");
        }
        frame.next = static_cast<std::int32_t>(slot + 1);
        const GraphValue value = readObjectRecord(tag, at, true);
        m_graph.pooledMember(member) = value;
        return true;
    }

    // As fillClass, for the elements of an array: they collect on m_entries.
    bool fillArray(Frame& frame) {
        if (frame.barePrimitive != 0) {
            readBareElements(frame);
            return true;
        }
        for (std::int32_t slot = frame.next;; ++slot) {
            slot = readPlainElements(frame, slot);
            if (slot == frame.count) {
                return true;
            }
            const std::optional<std::int32_t> last = readElement(frame, slot);
            if (!last) {
                return false;
            }
            slot = *last;
        }
    }

    [[gnu::noinline]] void readBareElements(const Frame& frame) {
        const auto type = static_cast<PrimitiveType>(frame.barePrimitive);
        m_entries.makeRoom(std::size_t(frame.count - frame.next));
        Pool<ArrayObject::Entry>::Appender entries(m_entries);
        for (std::int32_t slot = frame.next; slot < frame.count; ++slot) {
            entries.emplace(slot, readPrimitive(type));
        }
        entries.close();
    }

    // As readPlainMembers, for elements: references, nulls and plain strings, which is what the
    // arrays of list files hold. Returns the first element it did not read.
    [[gnu::noinline]] std::int32_t readPlainElements(const Frame& frame, std::int32_t slot) {
        // An entry takes a reference of five bytes or a string of six, or more.
        const std::size_t room =
            std::min<std::size_t>(std::size_t(frame.count - slot), m_in.remaining() / 5 + 1);
        m_entries.makeRoom(room);
        m_pending.makeRoom(room);
        m_graph.makeRoomForStrings(room);
        PlainReading reading = takePlain();
        ByteReader& in = reading.in;
        Pool<ArrayObject::Entry>::Appender entries(m_entries);
        Pool<PendingReference>::Appender& pending = reading.pending;
        for (; slot < frame.count; ++slot) {
            if (reading.records == m_recordsLeft || in.atEnd()) {
                break;
            }
            const std::size_t at = in.offset();
            const std::uint8_t tag = in.peek();
            if (tag == tagOf(RecordType::MemberReference) && in.remaining() >= 5) {
                in.u8();
                const auto position = static_cast<std::uint32_t>(entries.size() - frame.first);
                pending.emplace(frame.object, position, in.i32(), static_cast<std::uint32_t>(at), true);
                entries.emplace(slot, GraphValue::null());
            } else if (tag == tagOf(RecordType::ObjectNull)) {
                in.u8();
            } else if (tag == tagOf(RecordType::ObjectNullMultiple256) && in.remaining() >= 2) {
                in.u8();
                slot += nullRun(in.u8(), frame.count - slot, at) - 1;
            } else if (GraphValue string; readPlainString(in, reading.strings, reading.ids, string)) {
                entries.emplace(slot, string);
            } else {
                break;
            }
            ++reading.records;
        }
        entries.close();
        putPlain(reading);
        return slot;
    }

    // Any one element: the last slot it covers, or nothing when it is an object record (whose
    // frame, if it opened one, is then the innermost).
    [[gnu::noinline]] std::optional<std::int32_t> readElement(Frame& frame, std::int32_t slot) {
        std::size_t at = 0;
        const std::uint8_t tag = readValueTag(at);
        switch (static_cast<RecordType>(tag)) {
        case RecordType::MemberReference: {
            const auto position = static_cast<std::uint32_t>(m_entries.size() - frame.first);
            m_pending.push_back({frame.object, position, m_in.i32(), static_cast<std::uint32_t>(at), true});
            m_entries.push_back({slot, GraphValue::null()});
            return slot;
        }
        case RecordType::BinaryObjectString:
            m_entries.push_back({slot, readString(at)});
            return slot;
        case RecordType::ObjectNull:
            return slot;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            const std::int32_t count =
                tag == tagOf(RecordType::ObjectNullMultiple256) ? m_in.u8() : m_in.i32();
            return slot + nullRun(count, frame.count - slot, at) - 1;
        }
        case RecordType::MemberPrimitiveTyped:
            m_entries.push_back({slot, readPrimitive(RecordFields::primitiveType(m_in, at))});
            return slot;
        default:
            break;
        }
        if (!isObjectRecord(tag)) {
            refuseTag(at, tag, " where a value is expected");
        }
        frame.next = slot + 1;
        const std::size_t entry = m_entries.size();
        m_entries.push_back({slot, GraphValue::null()});
        const GraphValue value = readObjectRecord(tag, at, true);
        m_entries[entry].value = value;
        return std::nullopt;
    }

    // A run of `count` nulls where `left` elements remain.
    static std::int32_t nullRun(std::int32_t count, std::int32_t left, std::size_t at) {
        if (count < 1 || count > left) {
            refuseNullRun(at, count, left);
        }
        return count;
    }

    // A string record after its tag.
    GraphValue readString(std::size_t at) {
        const std::int32_t id = m_in.i32();
        const std::string_view text = m_in.stringView();
        if (id == 0 ||
            !m_ids.insert(id, IdTarget::string(static_cast<std::uint32_t>(m_graph.stringCount())))) {
            refuseObjectId(id, at);
        }
        return m_graph.addStringText({text.data(), static_cast<std::uint32_t>(text.size())});
    }

    [[gnu::always_inline]] static GraphValue readBoolean(ByteReader& in) {
        const std::size_t at = in.offset();
        const std::uint8_t byte = in.u8();
        if (byte > 1) {
            refuse(at, "boolean byte ", byte);
        }
        return GraphValue::boolean(byte == 1);
    }

    GraphValue readPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
            return readBoolean(m_in);
        case PrimitiveType::Char:
            return GraphValue::of(type, m_in.utf8Char());
        case PrimitiveType::Decimal: {
            GraphValue value = GraphValue::of(type, 0);
            value.index = m_graph.addDecimal(m_in.string());
            return value;
        }
        default:
            return GraphValue::of(type, m_in.fixed(fixedWidthOf(type)));
        }
    }

    void readLibrary(std::size_t at) { m_graph.addLibrary(m_fields.library(at)); }

    // Reads an object record and adds what it holds; a class or array with members or elements
    // left to read becomes the innermost open object.
    GraphValue readObjectRecord(std::uint8_t tag, std::size_t at, bool inPlace) {
        switch (static_cast<RecordType>(tag)) {
        case RecordType::ClassWithId: {
            const std::int32_t id = m_in.i32();
            const std::int32_t owner = m_in.i32();
            return addClass(id, at, inPlace, layoutOfObject(owner, at));
        }
        case RecordType::BinaryObjectString:
            return readString(at);
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return readArray(static_cast<RecordType>(tag), at, inPlace);
        default:
            return readClassRecord(static_cast<RecordType>(tag), at, inPlace);
        }
    }

    GraphValue readClassRecord(RecordType type, std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        ClassLayout layout = m_fields.classLayout(type, at);
        m_plans.push_back(RecordFields::plan(layout, m_bareTypes));
        return addClass(id, at, inPlace, m_graph.addLayout(std::move(layout)));
    }

    std::uint32_t layoutOfObject(std::int32_t id, std::size_t at) {
        const std::uint32_t target = m_ids.find(id);
        const ClassObject* owner =
            IdTarget::isObject(target) ? m_graph.object(target - 1).asClass() : nullptr;
        if (owner == nullptr) {
            refuseLayoutOwner(id, at);
        }
        return owner->layout;
    }

    [[noreturn]] [[gnu::cold]] static void refuseLayoutOwner(std::int32_t id, std::size_t at) {
        refuse(at, "class record reuses the layout of object ", id, ", which is not a class read before it");
    }

    GraphValue readArray(RecordType type, std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        return addArray(id, at, inPlace,
                        type == RecordType::BinaryArray ? m_fields.binaryArray(at)
                                                        : m_fields.singleArray(type, at));
    }

    GraphValue addArray(std::int32_t id, std::size_t at, bool inPlace, ArrayObject array) {
        std::uint8_t barePrimitive = 0;
        if (array.holdsPrimitives()) {
            const std::size_t width = fixedWidthOf(array.element.primitive);
            m_in.requireRoomFor(array.length, width == 0 ? 1 : width, "array length");
            countRecord(at, std::size_t(array.length));
            barePrimitive = static_cast<std::uint8_t>(array.element.primitive);
        }
        const std::int32_t length = array.length;
        const ArrayHandle handle = m_graph.storeArray(std::move(array));
        const std::uint32_t index = addObject(id, at, inPlace, handle);
        Frame frame;
        frame.object = index;
        frame.count = length;
        frame.isArray = true;
        frame.barePrimitive = barePrimitive;
        frame.first = static_cast<std::uint32_t>(m_entries.size());
        frame.array = handle;
        open(frame, at);
        return GraphValue::object(index);
    }

    // An object of a class read before. One whose members are all bare is read at once; any other
    // becomes the innermost open object.
    GraphValue addClass(std::int32_t id, std::size_t at, bool inPlace, std::uint32_t layout) {
        const LayoutPlan info = m_plans[layout];
        // Every member takes at least one byte, so the members can be made room for at once. They
        // are left unset: they are read before the graph is used, and a file that ends first is
        // refused.
        m_in.requireRoomFor(std::int64_t(info.members), 1, "member count");
        const ClassObject cls = m_graph.reserveUnsetMembers(layout, info.members);
        const std::uint32_t index = addObject(id, at, inPlace, cls);
        if (info.allBare) {
            refuseTooDeep(info.members, at);
            for (std::uint32_t slot = 0; slot < info.members; ++slot) {
                const auto type = static_cast<PrimitiveType>(m_bareTypes[info.bareTypes + slot]);
                m_graph.pooledMember(cls.firstMember + slot) = readPrimitive(type);
            }
            return GraphValue::object(index);
        }
        Frame frame;
        frame.object = index;
        frame.count = static_cast<std::int32_t>(info.members);
        frame.first = cls.firstMember;
        frame.bareTypes = info.bareTypes;
        open(frame, at);
        return GraphValue::object(index);
    }

    template <class Body>
    std::uint32_t addObject(std::int32_t id, std::size_t at, bool inPlace, const Body& body) {
        const auto index = static_cast<std::uint32_t>(m_graph.objects().size());
        if (id == 0 || !m_ids.insert(id, IdTarget::object(index))) {
            refuseObjectId(id, at);
        }
        return m_graph.emplaceObject(id, at, inPlace, body);
    }

    [[noreturn]] [[gnu::cold]] static void refuseObjectId(std::int32_t id, std::size_t at) {
        if (id == 0) {
            refuse(at, "object id 0");
        }
        refuse(at, "object id ", id, " used twice");
    }

    [[noreturn]] [[gnu::cold]] static void refuseNullRun(std::size_t at, std::int32_t count,
                                                         std::int32_t left) {
        refuse(at, "run of " + std::to_string(count) + " nulls does not fit the " + std::to_string(left) +
                       " elements left in the array");
    }

    [[noreturn]] [[gnu::cold]] static void refuseTag(std::size_t at, std::uint8_t tag,
                                                     std::string_view where) {
        refuse(at, describeTag(tag) + std::string(where));
    }

    // Makes an object with members or elements to read the innermost open one.
    void open(const Frame& frame, std::size_t at) {
        if (frame.count != 0) {
            refuseTooDeep(std::size_t(frame.count), at);
            m_stack.push_back(frame);
        }
    }

    // An object with `count` members or elements goes one level deeper than the innermost.
    void refuseTooDeep(std::size_t count, std::size_t at) const {
        if (count != 0 && m_stack.size() >= m_limits.maxDepth) {
            refuseDepth(at);
        }
    }

    [[noreturn]] [[gnu::cold]] void refuseDepth(std::size_t at) const {
        refuse(at, "records nested more than ", std::int64_t(m_limits.maxDepth), " deep");
    }

    // Fills in every reference, and tells whether one of them could close a loop. An object read
    // in place is read after the object that holds it, so every edge that is not a reference leads
    // to a later object; a loop must therefore take a reference back to an earlier object (or to
    // itself). References to strings, which hold no values, are the common case: shared text.
    bool resolveReferences() {
        bool mayLoop = false;
        for (const PendingReference& reference : m_pending.view()) {
            const std::uint32_t target = m_ids.find(reference.id);
            if (target == 0) {
                refuse(reference.offset, "reference to object ", reference.id, ", which is not in the file");
            }
            const GraphValue value = IdTarget::value(target);
            if (reference.inArray) {
                const ArrayObject& array = *m_graph.arrayOf(m_graph.object(reference.holder));
                m_graph.entries(array)[reference.slot].value = value;
            } else {
                m_graph.pooledMember(reference.slot) = value;
            }
            if (value.isObject() && value.index <= reference.holder) {
                mayLoop = true;
            }
        }
        return mayLoop;
    }

    void setRoot() {
        const std::uint32_t target = m_ids.find(m_rootId);
        if (target == 0) {
            refuse(0, "root object ", m_rootId, " is not in the file");
        }
        m_graph.setRoot(IdTarget::value(target));
    }

    // Depth-first over every object with an explicit stack; meeting an object that is still open
    // on the stack means a loop.
    void refuseCycles() const {
        enum : std::uint8_t { Unseen, Open, Done };
        const std::size_t count = m_graph.objects().size();
        std::vector<std::uint8_t> state(count, Unseen);
        std::vector<std::pair<std::uint32_t, std::size_t>> stack;
        for (std::uint32_t start = 0; start < count; ++start) {
            if (state[start] != Unseen) {
                continue;
            }
            state[start] = Open;
            stack.push_back({start, 0});
            while (!stack.empty()) {
                auto& [node, edge] = stack.back();
                const std::optional<std::uint32_t> target = nextEdge(node, edge);
                if (!target) {
                    state[node] = Done;
                    stack.pop_back();
                    continue;
                }
                if (state[*target] == Open) {
                    refuse(m_graph.object(*target).offset, "references form a cycle through object " +
                                                               std::to_string(m_graph.object(*target).id));
                }
                if (state[*target] == Unseen) {
                    state[*target] = Open;
                    stack.push_back({*target, 0});
                }
            }
        }
    }

    // The next object that `node` refers to, from position `edge` on; advances `edge` past it.
    std::optional<std::uint32_t> nextEdge(std::uint32_t node, std::size_t& edge) const {
        const GraphObject& object = m_graph.object(node);
        if (const auto* cls = object.asClass()) {
            const std::span<const GraphValue> members = m_graph.members(*cls);
            while (edge < members.size()) {
                const GraphValue& value = members[edge++];
                if (value.isObject()) {
                    return value.index;
                }
            }
        } else if (const ArrayObject* array = m_graph.arrayOf(object)) {
            const std::span<const ArrayObject::Entry> entries = m_graph.entries(*array);
            while (edge < entries.size()) {
                const GraphValue& value = entries[edge++].value;
                if (value.isObject()) {
                    return value.index;
                }
            }
        }
        return std::nullopt;
    }

    ByteReader m_in;
    const ReaderLimits& m_limits;
    ObjectGraph m_graph;
    std::int32_t m_rootId = 0;
    std::size_t m_recordsLeft;
    IdTable m_ids;
    RecordFields m_fields{m_in};
    Pool<Frame> m_stack;
    // The entries of the open arrays, innermost last; an array takes its own when it is full.
    Pool<ArrayObject::Entry> m_entries;
    Pool<PendingReference> m_pending;
    std::vector<LayoutPlan> m_plans;       // per layout
    std::vector<std::uint8_t> m_bareTypes; // see LayoutPlan::bareTypes
};

std::variant<ObjectGraph, ListFault> readGraph(std::string_view bytes, const ReaderLimits& limits,
                                               bool borrow) {
    // The graph's pools count in 32 bits.
    if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return ListFault{"file larger than 2 GiB", 0};
    }
    try {
        return StreamParser(bytes, limits, borrow).parse();
    } catch (const FormatError& error) {
        return error.fault();
    }
}

} // namespace

std::variant<ObjectGraph, ListFault> GraphReader::read(std::string_view bytes, const ReaderLimits& limits) {
    return readGraph(bytes, limits, false);
}

std::variant<ObjectGraph, ListFault> GraphReader::readBorrowing(std::string_view bytes,
                                                                const ReaderLimits& limits) {
    return readGraph(bytes, limits, true);
}

} // namespace toad
