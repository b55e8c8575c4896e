#include "platform/lists/GraphReader.h"

#include "platform/lists/ByteReader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

// Object ids to graph indexes. Writers number objects from 1 up (value types from -1 down), and
// every numbered record takes at least five bytes, so ids within the file's size / 5 are kept in
// plain vectors; any others go to a hash map.
class IdTable {
  public:
    // Room for the ids up to `expected` from the start: the common case takes no regrowth.
    IdTable(std::size_t fileSize, std::size_t expected)
        : m_denseLimit(fileSize / 5 + 1), m_positive(std::min(m_denseLimit, expected + 1)) {}

    // False when the id is taken already.
    bool insert(std::int32_t id, std::uint32_t index) {
        if (id > 0 && std::size_t(id) < m_positive.size()) {
            return take(m_positive[std::size_t(id)], index);
        }
        return insertElsewhere(id, index);
    }

    std::optional<std::uint32_t> find(std::int32_t id) const {
        if (id > 0 && std::size_t(id) < m_positive.size()) {
            return found(m_positive[std::size_t(id)]);
        }
        const std::uint64_t magnitude = magnitudeOf(id);
        if (magnitude >= m_denseLimit) {
            const auto entry = m_sparse.find(id);
            return entry != m_sparse.end() ? std::optional<std::uint32_t>(entry->second) : std::nullopt;
        }
        const std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
        return magnitude < dense.size() ? found(dense[magnitude]) : std::nullopt;
    }

  private:
    static bool take(std::uint32_t& slot, std::uint32_t index) {
        if (slot != 0) {
            return false;
        }
        slot = index + 1;
        return true;
    }

    static std::optional<std::uint32_t> found(std::uint32_t slot) {
        return slot != 0 ? std::optional<std::uint32_t>(slot - 1) : std::nullopt;
    }

    [[gnu::noinline]] bool insertElsewhere(std::int32_t id, std::uint32_t index) {
        const std::uint64_t magnitude = magnitudeOf(id);
        if (magnitude >= m_denseLimit) {
            return m_sparse.emplace(id, index).second;
        }
        std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
        if (magnitude >= dense.size()) {
            dense.resize(std::min<std::size_t>(m_denseLimit, std::max<std::size_t>(256, 2 * magnitude)));
        }
        return take(dense[magnitude], index);
    }

    static std::uint64_t magnitudeOf(std::int32_t id) {
        return id < 0 ? std::uint64_t(-std::int64_t(id)) : std::uint64_t(id);
    }

    std::size_t m_denseLimit;
    std::vector<std::uint32_t> m_positive; // index + 1, 0 for none
    std::vector<std::uint32_t> m_negative;
    std::unordered_map<std::int32_t, std::uint32_t> m_sparse;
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
    std::uint32_t object = 0; // that holds the reference
    // Classes: the member's place in the graph's member pool. Arrays: the place in its entries.
    std::uint32_t slot = 0;
    std::int32_t id = 0;
    bool inArray = false;
    std::size_t offset = 0;
};

class StreamParser {
  public:
    // Strings point into the file: into the graph's copy of it, or into `bytes` themselves when
    // the graph borrows them.
    StreamParser(std::string_view bytes, const ReaderLimits& limits, bool borrow)
        : m_in(bytes), m_limits(limits), m_borrow(borrow), m_recordsLeft(limits.maxRecords),
          m_ids(bytes.size(), std::min(limits.maxRecords, bytes.size() / 12 + 16)) {
        // Records take a few bytes each: room in proportion to the file, so that a file of the
        // usual shape is read without regrowing the graph.
        const std::size_t records = std::min(bytes.size(), limits.maxRecords);
        m_graph.reserve(records / 12, records / 8, records / 256, records / 64, 0);
        m_pending.reserve(records / 64);
        if (!borrow) {
            m_graph.holdText(bytes);
        }
    }

    ObjectGraph parse() {
        readHeader();
        for (;;) {
            if (!m_stack.empty()) {
                fillInnermost();
            } else if (!readTopLevelRecord()) {
                break;
            }
        }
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
    [[gnu::always_inline]] std::uint8_t readValueTag(Reading& reading, std::size_t& at) {
        at = reading.in.offset();
        std::uint8_t tag = readTag(reading, at);
        // A library record may come right before the class record that names it.
        while (tag == tagOf(RecordType::BinaryLibrary)) {
            put(reading);
            readLibrary(at);
            reading = take();
            at = reading.in.offset();
            tag = readTag(reading, at);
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
        if (tag == tagOf(RecordType::ClassWithId)) {
            readClassWithId(at, false);
            return true;
        }
        if (!isObjectRecord(tag)) {
            refuseTag(at, tag, " at the top level");
        }
        readObjectRecord(tag, at, false);
        return true;
    }

    // The most common record after strings: an object of a class whose layout came before.
    [[gnu::always_inline]] std::uint32_t readClassWithId(std::size_t at, bool inPlace) {
        ByteReader in = m_in;
        const std::int32_t id = in.i32();
        const std::int32_t metadataId = in.i32();
        m_in = in;
        return addClass(id, at, inPlace, layoutOfObject(metadataId, at));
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

    // True once every member is read. The members that are strings, references, nulls or
    // primitives - nearly all of them - are read in this loop, which keeps the cursor and the
    // object pool in locals; any other record ends it and is read by readObjectRecord, which may
    // open a frame and so move `frame`.
    [[gnu::noinline]] bool fillClass(Frame& frame) {
        const auto count = static_cast<std::uint32_t>(frame.count);
        auto slot = static_cast<std::uint32_t>(frame.next);
        // A member read here adds at most one object, a string of six bytes or more.
        m_graph.makeRoomForObjects(std::min<std::size_t>(count - slot, m_in.remaining() / 6 + 1));
        const std::uint8_t* bareTypes = m_bareTypes.data() + frame.bareTypes;
        GraphValue* members = &m_graph.pooledMember(frame.first);
        const std::uint32_t holder = frame.object;
        Reading reading = take();
        ByteReader& in = reading.in;
        Pool<GraphObject>::Appender objects = m_graph.objectAppender();
        for (; slot < count; ++slot) {
            if (const std::uint8_t bare = bareTypes[slot]) {
                members[slot] = readPrimitive(reading, static_cast<PrimitiveType>(bare));
                continue;
            }
            std::size_t at = 0;
            const std::uint8_t tag = readValueTag(reading, at);
            switch (static_cast<RecordType>(tag)) {
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in.i32();
                const StringObject string = readText(in);
                const auto index = static_cast<std::uint32_t>(objects.size());
                if (id == 0 || !m_ids.insert(id, index)) {
                    refuseObjectId(id, at);
                }
                objects.emplace(id, at, true, string);
                members[slot] = GraphValue::object(index);
                continue;
            }
            case RecordType::ObjectNull:
                members[slot] = GraphValue::null();
                continue;
            case RecordType::MemberReference:
                members[slot] = GraphValue::object(0);
                m_pending.push_back({holder, frame.first + slot, in.i32(), false, at});
                continue;
            case RecordType::MemberPrimitiveTyped:
                members[slot] = readPrimitive(reading, readPrimitiveType(in, at));
                continue;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                refuse(at, "multiple-null record outside an array");
            default:
                break;
            }
            if (!isObjectRecord(tag)) {
                refuseTag(at, tag, " where a value is expected");
            }
            objects.close();
            put(reading);
            frame.next = static_cast<std::int32_t>(slot + 1);
            const std::uint32_t member = frame.first + slot;
            const std::uint32_t index = readObjectRecord(tag, at, true);
            m_graph.pooledMember(member) = GraphValue::object(index);
            return false;
        }
        objects.close();
        put(reading);
        return true;
    }

    // As fillClass, for the elements of an array: they collect on m_entries.
    [[gnu::noinline]] bool fillArray(Frame& frame) {
        Reading reading = take();
        ByteReader& in = reading.in;
        if (frame.barePrimitive != 0) {
            const auto type = static_cast<PrimitiveType>(frame.barePrimitive);
            for (std::int32_t slot = frame.next; slot < frame.count; ++slot) {
                m_entries.push_back({slot, readPrimitive(reading, type)});
            }
            put(reading);
            return true;
        }
        for (std::int32_t slot = frame.next; slot < frame.count; ++slot) {
            std::size_t at = 0;
            const std::uint8_t tag = readValueTag(reading, at);
            switch (static_cast<RecordType>(tag)) {
            case RecordType::MemberReference: {
                const auto position = static_cast<std::uint32_t>(m_entries.size() - frame.first);
                m_pending.push_back({frame.object, position, in.i32(), true, at});
                m_entries.push_back({slot, GraphValue::object(0)});
                continue;
            }
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in.i32();
                const StringObject string = readText(in);
                m_entries.push_back({slot, GraphValue::object(addObject(id, at, true, string))});
                continue;
            }
            case RecordType::ObjectNull:
                continue;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                const std::int32_t left = frame.count - slot;
                const std::int32_t count =
                    tag == tagOf(RecordType::ObjectNullMultiple256) ? in.u8() : in.i32();
                if (count < 1 || count > left) {
                    refuseNullRun(at, count, left);
                }
                slot += count - 1;
                continue;
            }
            case RecordType::MemberPrimitiveTyped:
                m_entries.push_back({slot, readPrimitive(reading, readPrimitiveType(in, at))});
                continue;
            default:
                break;
            }
            if (!isObjectRecord(tag)) {
                refuseTag(at, tag, " where a value is expected");
            }
            put(reading);
            frame.next = slot + 1;
            const std::size_t entry = m_entries.size();
            m_entries.push_back({slot, GraphValue::null()});
            const std::uint32_t index = readObjectRecord(tag, at, true);
            m_entries[entry].value = GraphValue::object(index);
            return false;
        }
        put(reading);
        return true;
    }

    // A string record's text, which stays where it is in the file.
    [[gnu::always_inline]] StringObject readText(ByteReader& in) const {
        const std::string_view text = in.stringView();
        return {static_cast<std::uint32_t>(in.offsetOf(text)), static_cast<std::uint32_t>(text.size()),
                m_borrow ? text.data() : nullptr};
    }

    static PrimitiveType readPrimitiveType(ByteReader& in, std::size_t at) {
        const std::uint8_t tag = in.u8();
        if (!isValuePrimitive(tag)) {
            refuse(at, "unknown primitive type ", tag);
        }
        return static_cast<PrimitiveType>(tag);
    }

    // Ints and booleans inline: they are nearly all the primitives of list files.
    [[gnu::always_inline]] GraphValue readPrimitive(Reading& reading, PrimitiveType type) {
        if (type == PrimitiveType::Int32) {
            return GraphValue::of(type, static_cast<std::uint32_t>(reading.in.i32()));
        }
        if (type == PrimitiveType::Boolean) {
            const std::size_t at = reading.in.offset();
            const std::uint8_t byte = reading.in.u8();
            if (byte > 1) {
                refuse(at, "boolean byte ", byte);
            }
            return GraphValue::boolean(byte == 1);
        }
        put(reading);
        const GraphValue value = readOtherPrimitive(type);
        reading = take();
        return value;
    }

    GraphValue readOtherPrimitive(PrimitiveType type) {
        switch (type) {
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

    void readLibrary(std::size_t at) {
        const std::int32_t id = m_in.i32();
        std::string name = m_in.string();
        if (!m_libraryIds.insert(id).second) {
            refuse(at, "library id ", id, " used twice");
        }
        m_graph.addLibrary(Library{id, std::move(name)});
    }

    std::int32_t readLibraryId(std::size_t at) {
        const std::int32_t id = m_in.i32();
        if (!m_libraryIds.contains(id)) {
            refuse(at, "library ", id, " is not in the file before its use");
        }
        return id;
    }

    // Reads an object record and adds its object; a class or array with members or elements left
    // to read becomes the innermost open object.
    std::uint32_t readObjectRecord(std::uint8_t tag, std::size_t at, bool inPlace) {
        switch (static_cast<RecordType>(tag)) {
        case RecordType::ClassWithId:
            return readClassWithId(at, inPlace);
        case RecordType::BinaryObjectString:
            return readString(at, inPlace);
        case RecordType::BinaryArray:
            return readBinaryArray(at, inPlace);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return readSingleArray(static_cast<RecordType>(tag), at, inPlace);
        default:
            return readClassRecord(static_cast<RecordType>(tag), at, inPlace);
        }
    }

    [[gnu::always_inline]] std::uint32_t readString(std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        return addObject(id, at, inPlace, readText(m_in));
    }

    [[gnu::noinline]] std::uint32_t readClassRecord(RecordType type, std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        ClassLayout layout;
        layout.name = m_in.string();
        const std::int32_t count = m_in.i32();
        m_in.requireRoomFor(count, 1, "member count");
        layout.memberNames.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            layout.memberNames.push_back(m_in.string());
        }
        refuseDuplicateMembers(layout, at);
        layout.typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
        if (layout.typed) {
            layout.memberTypes = readMemberTypes(std::size_t(count), at);
        }
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            layout.library = readLibraryId(at);
        }
        noteBareTypes(layout);
        return addClass(id, at, inPlace, m_graph.addLayout(std::move(layout)));
    }

    // Which members of a layout are primitives written without a record of their own, and as what.
    void noteBareTypes(const ClassLayout& layout) {
        m_layoutInfo.push_back({static_cast<std::uint32_t>(layout.memberNames.size()),
                                static_cast<std::uint32_t>(m_bareTypes.size())});
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            const bool bare = layout.typed && layout.memberTypes[i].type == BinaryType::Primitive;
            m_bareTypes.push_back(bare ? static_cast<std::uint8_t>(layout.memberTypes[i].primitive) : 0);
        }
    }

    static void refuseDuplicateMembers(const ClassLayout& layout, std::size_t at) {
        std::unordered_set<std::string_view> seen;
        seen.reserve(layout.memberNames.size());
        for (const std::string& name : layout.memberNames) {
            if (!seen.insert(name).second) {
                refuse(at, "member '" + name + "' appears twice in class '" + layout.name + "'");
            }
        }
    }

    std::vector<MemberType> readMemberTypes(std::size_t count, std::size_t at) {
        std::vector<BinaryType> kinds;
        kinds.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            kinds.push_back(readBinaryType(at));
        }
        std::vector<MemberType> types;
        types.reserve(count);
        for (const BinaryType kind : kinds) {
            types.push_back(readTypeInfo(kind, at));
        }
        return types;
    }

    BinaryType readBinaryType(std::size_t at) {
        const std::uint8_t tag = m_in.u8();
        if (tag > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            refuse(at, "unknown member type ", tag);
        }
        return static_cast<BinaryType>(tag);
    }

    MemberType readTypeInfo(BinaryType kind, std::size_t at) {
        MemberType type;
        type.type = kind;
        switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = readPrimitiveType(m_in, at);
            break;
        case BinaryType::SystemClass:
            type.className = m_in.string();
            break;
        case BinaryType::Class:
            type.className = m_in.string();
            type.library = readLibraryId(at);
            break;
        default:
            break;
        }
        return type;
    }

    std::uint32_t layoutOfObject(std::int32_t id, std::size_t at) {
        const std::optional<std::uint32_t> found = m_ids.find(id);
        const ClassObject* owner = found ? m_graph.object(*found).asClass() : nullptr;
        if (owner == nullptr) {
            refuseLayoutOwner(id, at);
        }
        return owner->layout;
    }

    [[noreturn]] [[gnu::cold]] static void refuseLayoutOwner(std::int32_t id, std::size_t at) {
        refuse(at, "class record reuses the layout of object ", id, ", which is not a class read before it");
    }

    [[gnu::noinline]] std::uint32_t readBinaryArray(std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        const std::uint8_t arrayType = m_in.u8();
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            refuse(at, "unknown array type ", arrayType);
        }
        const std::int32_t rank = m_in.i32();
        if (rank != 1) {
            refuse(at, "array of rank ", rank, " is not a single-dimension array");
        }
        ArrayObject array;
        array.form = ArrayForm::Binary;
        array.arrayType = static_cast<BinaryArrayType>(arrayType);
        array.length = readLength(at);
        if (array.arrayType == BinaryArrayType::SingleOffset ||
            array.arrayType == BinaryArrayType::JaggedOffset ||
            array.arrayType == BinaryArrayType::RectangularOffset) {
            array.lowerBound = m_in.i32();
        }
        array.element = readTypeInfo(readBinaryType(at), at);
        return addArray(id, at, inPlace, std::move(array));
    }

    [[gnu::noinline]] std::uint32_t readSingleArray(RecordType type, std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        ArrayObject array;
        array.length = readLength(at);
        if (type == RecordType::ArraySinglePrimitive) {
            array.form = ArrayForm::SinglePrimitive;
            array.element = MemberType{BinaryType::Primitive, readPrimitiveType(m_in, at), {}, 0};
        } else if (type == RecordType::ArraySingleString) {
            array.form = ArrayForm::SingleString;
            array.element.type = BinaryType::String;
        } else {
            array.form = ArrayForm::SingleObject;
        }
        return addArray(id, at, inPlace, std::move(array));
    }

    std::int32_t readLength(std::size_t at) {
        const std::int32_t length = m_in.i32();
        if (length < 0) {
            refuse(at, "negative array length ", length);
        }
        return length;
    }

    std::uint32_t addArray(std::int32_t id, std::size_t at, bool inPlace, ArrayObject array) {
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
        return index;
    }

    [[gnu::always_inline]] std::uint32_t addClass(std::int32_t id, std::size_t at, bool inPlace,
                                                  std::uint32_t layout) {
        const LayoutInfo info = m_layoutInfo[layout];
        // Every member takes at least one byte, so the members can be made room for at once. They
        // are left unset: fillClass sets each one, and a file that ends first is refused.
        m_in.requireRoomFor(std::int64_t(info.members), 1, "member count");
        const ClassObject cls = m_graph.reserveUnsetMembers(layout, info.members);
        const std::uint32_t index = addObject(id, at, inPlace, cls);
        Frame frame;
        frame.object = index;
        frame.count = static_cast<std::int32_t>(info.members);
        frame.first = cls.firstMember;
        frame.bareTypes = info.bareTypes;
        open(frame, at);
        return index;
    }

    template <class Body>
    [[gnu::always_inline]] std::uint32_t addObject(std::int32_t id, std::size_t at, bool inPlace,
                                                   const Body& body) {
        const auto index = static_cast<std::uint32_t>(m_graph.objects().size());
        if (id == 0 || !m_ids.insert(id, index)) {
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
        if (frame.count == 0) {
            return;
        }
        if (m_stack.size() >= m_limits.maxDepth) {
            refuseDepth(at);
        }
        m_stack.push_back(frame);
    }

    [[noreturn]] [[gnu::cold]] void refuseDepth(std::size_t at) const {
        refuse(at, "records nested more than ", std::int64_t(m_limits.maxDepth), " deep");
    }

    // Fills in every reference, and tells whether one of them could close a loop. An object read
    // in place is read after the object that holds it, so every edge that is not a reference leads
    // to a later object; a loop must therefore take a reference back to an earlier object (or to
    // itself) that holds values of its own. References back to strings, which hold none, are the
    // common case: shared text.
    bool resolveReferences() {
        bool mayLoop = false;
        for (const PendingReference& reference : m_pending.view()) {
            const std::optional<std::uint32_t> found = m_ids.find(reference.id);
            if (!found) {
                refuse(reference.offset, "reference to object ", reference.id, ", which is not in the file");
            }
            if (reference.inArray) {
                const ArrayObject& array = *m_graph.arrayOf(m_graph.object(reference.object));
                m_graph.entries(array)[reference.slot].value.index = *found;
            } else {
                m_graph.pooledMember(reference.slot).index = *found;
            }
            if (*found <= reference.object && m_graph.object(*found).asString() == nullptr) {
                mayLoop = true;
            }
        }
        return mayLoop;
    }

    void setRoot() {
        const std::optional<std::uint32_t> found = m_ids.find(m_rootId);
        if (!found) {
            refuse(0, "root object ", m_rootId, " is not in the file");
        }
        m_graph.setRoot(*found);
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
    bool m_borrow; // whether the graph's strings point into the file rather than its copy
    ObjectGraph m_graph;
    std::int32_t m_rootId = 0;
    std::size_t m_recordsLeft;
    IdTable m_ids;
    std::unordered_set<std::int32_t> m_libraryIds;
    Pool<Frame> m_stack;
    // The entries of the open arrays, innermost last; an array takes its own when it is full.
    Pool<ArrayObject::Entry> m_entries;
    Pool<PendingReference> m_pending;
    // Per layout, its member count, and where its members' bare types start in m_bareTypes: the
    // primitive type of a member written without a record of its own, 0 for one written as a record.
    struct LayoutInfo {
        std::uint32_t members = 0;
        std::uint32_t bareTypes = 0; // where its members' bare types start in m_bareTypes
    };
    std::vector<LayoutInfo> m_layoutInfo;
    std::vector<std::uint8_t> m_bareTypes;
};

} // namespace

namespace {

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
