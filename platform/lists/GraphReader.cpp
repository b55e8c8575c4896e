#include "platform/lists/GraphReader.h"

#include "platform/lists/ByteReader.h"

#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace toad {

namespace {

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
    explicit IdTable(std::size_t fileSize) : m_denseLimit(fileSize / 5 + 1) {}

    // False when the id is taken already.
    bool insert(std::int32_t id, std::uint32_t index) {
        const std::uint64_t magnitude = magnitudeOf(id);
        if (magnitude >= m_denseLimit) {
            return m_sparse.emplace(id, index).second;
        }
        std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
        if (magnitude >= dense.size()) {
            dense.resize(std::min<std::size_t>(m_denseLimit, std::max<std::size_t>(64, 2 * magnitude)));
        }
        if (dense[magnitude] != 0) {
            return false;
        }
        dense[magnitude] = index + 1;
        return true;
    }

    std::optional<std::uint32_t> find(std::int32_t id) const {
        const std::uint64_t magnitude = magnitudeOf(id);
        if (magnitude >= m_denseLimit) {
            const auto found = m_sparse.find(id);
            return found != m_sparse.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
        }
        const std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
        if (magnitude >= dense.size() || dense[magnitude] == 0) {
            return std::nullopt;
        }
        return dense[magnitude] - 1;
    }

  private:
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
    ClassObject cls;   // classes
    ArrayHandle array; // arrays
};

// A reference record, resolved once the whole file is read (it may point forward).
struct PendingReference {
    std::uint32_t object = 0;
    std::size_t position = 0; // member index, or position in the array's entries
    std::int32_t id = 0;
    std::size_t offset = 0;
};

// What one record in a member's or element's place gave.
struct ValueRecord {
    GraphValue value;
    std::int32_t nulls = 0; // elements covered by a null or multiple-null record in an array
    bool opensObject = false;
    bool isReference = false;
    std::int32_t referencedId = 0;
    std::size_t offset = 0;
};

class StreamParser {
  public:
    StreamParser(std::string_view bytes, const ReaderLimits& limits)
        : m_in(bytes), m_limits(limits), m_ids(bytes.size()) {
        m_graph.reserve(bytes.size() / 16, bytes.size() / 8, bytes.size());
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
        resolveReferences();
        setRoot();
        refuseCycles();
        return std::move(m_graph);
    }

  private:
    void readHeader() {
        if (m_in.atEnd() || m_in.u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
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
        m_records += count;
        if (m_records > m_limits.maxRecords) {
            refuse(at, "more than " + std::to_string(m_limits.maxRecords) + " records");
        }
    }

    std::uint8_t readTag(std::size_t at) {
        if (m_in.atEnd()) {
            refuse(at, "file ends before the end record");
        }
        const std::uint8_t tag = m_in.u8();
        countRecord(at);
        return tag;
    }

    // Returns false once the end record is read.
    bool readTopLevelRecord() {
        const std::size_t at = m_in.offset();
        const std::uint8_t tag = readTag(at);
        if (tag == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
            return false;
        }
        if (tag == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            readLibrary(at);
            return true;
        }
        if (!isObjectRecord(tag)) {
            refuse(at, describeTag(tag) + " at the top level");
        }
        openContents(readObjectRecord(tag, at, false));
        return true;
    }

    void fillInnermost() {
        Frame& frame = m_stack.back();
        if (frame.next == frame.count) {
            m_stack.pop_back();
            return;
        }
        const std::int32_t slot = frame.next;
        if (const std::optional<PrimitiveType> primitive = barePrimitiveAt(frame)) {
            const GraphValue value = readPrimitive(*primitive);
            if (frame.isArray) {
                m_graph.array(frame.array).entries.push_back({slot, value});
            } else {
                m_graph.members(frame.cls)[std::size_t(slot)] = value;
            }
            ++frame.next;
            return;
        }

        // Reading the record may add objects but pushes no frame, so `frame` still stands after it.
        const ValueRecord record = readValueRecord(frame.isArray, frame.count - slot);
        std::size_t position = static_cast<std::size_t>(slot);
        if (frame.isArray) {
            if (record.nulls > 0) {
                frame.next += record.nulls;
                return;
            }
            std::vector<ArrayObject::Entry>& entries = m_graph.array(frame.array).entries;
            position = entries.size();
            entries.push_back({slot, record.value});
        } else {
            m_graph.members(frame.cls)[position] = record.value;
        }
        ++frame.next;
        if (record.isReference) {
            m_pending.push_back({frame.object, position, record.referencedId, record.offset});
        }
        if (record.opensObject) {
            openContents(record.value.index);
        }
    }

    // The primitive type of a member or element written without a record of its own, if it is one.
    std::optional<PrimitiveType> barePrimitiveAt(const Frame& frame) {
        if (frame.isArray) {
            const ArrayObject& array = m_graph.array(frame.array);
            return array.holdsPrimitives() ? std::optional(array.element.primitive) : std::nullopt;
        }
        const ClassLayout& layout = m_graph.layout(frame.cls.layout);
        if (layout.typed && layout.memberTypes[std::size_t(frame.next)].type == BinaryType::Primitive) {
            return layout.memberTypes[std::size_t(frame.next)].primitive;
        }
        return std::nullopt;
    }

    ValueRecord readValueRecord(bool inArray, std::int32_t left) {
        std::size_t at = m_in.offset();
        std::uint8_t tag = readTag(at);
        // A library record may come right before the class record that names it.
        while (tag == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            readLibrary(at);
            at = m_in.offset();
            tag = readTag(at);
        }
        ValueRecord record;
        record.offset = at;
        switch (static_cast<RecordType>(tag)) {
        case RecordType::ObjectNull:
            record.nulls = 1;
            return record;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (!inArray) {
                refuse(at, "multiple-null record outside an array");
            }
            const std::int32_t count =
                tag == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? m_in.u8() : m_in.i32();
            if (count < 1 || count > left) {
                refuse(at, "run of " + std::to_string(count) + " nulls does not fit the " +
                               std::to_string(left) + " elements left in the array");
            }
            record.nulls = count;
            return record;
        }
        case RecordType::MemberReference:
            record.value = GraphValue::object(0);
            record.isReference = true;
            record.referencedId = m_in.i32();
            return record;
        case RecordType::MemberPrimitiveTyped:
            record.value = readPrimitive(readPrimitiveType(at));
            return record;
        default:
            break;
        }
        if (!isObjectRecord(tag)) {
            refuse(at, describeTag(tag) + " where a value is expected");
        }
        record.value = GraphValue::object(readObjectRecord(tag, at, true));
        record.opensObject = true;
        return record;
    }

    PrimitiveType readPrimitiveType(std::size_t at) {
        const std::uint8_t tag = m_in.u8();
        if (!isValuePrimitive(tag)) {
            refuse(at, "unknown primitive type " + std::to_string(tag));
        }
        return static_cast<PrimitiveType>(tag);
    }

    GraphValue readPrimitive(PrimitiveType type) {
        const std::size_t at = m_in.offset();
        switch (type) {
        case PrimitiveType::Boolean: {
            const std::uint8_t byte = m_in.u8();
            if (byte > 1) {
                refuse(at, "boolean byte " + std::to_string(byte));
            }
            return GraphValue::boolean(byte == 1);
        }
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
            refuse(at, "library id " + std::to_string(id) + " used twice");
        }
        m_graph.addLibrary(Library{id, std::move(name)});
    }

    std::int32_t readLibraryId(std::size_t at) {
        const std::int32_t id = m_in.i32();
        if (!m_libraryIds.contains(id)) {
            refuse(at, "library " + std::to_string(id) + " is not in the file before its use");
        }
        return id;
    }

    std::uint32_t readObjectRecord(std::uint8_t tag, std::size_t at, bool inPlace) {
        switch (static_cast<RecordType>(tag)) {
        case RecordType::ClassWithId: {
            const std::int32_t id = m_in.i32();
            const std::int32_t metadataId = m_in.i32();
            return addClass(id, at, inPlace, layoutOfObject(metadataId, at));
        }
        case RecordType::BinaryObjectString: {
            const std::int32_t id = m_in.i32();
            return addObject(GraphObject{id, at, inPlace, m_graph.appendText(m_in.stringView())});
        }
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

    std::uint32_t readClassRecord(RecordType type, std::size_t at, bool inPlace) {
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
        return addClass(id, at, inPlace, m_graph.addLayout(std::move(layout)));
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
            refuse(at, "unknown member type " + std::to_string(tag));
        }
        return static_cast<BinaryType>(tag);
    }

    MemberType readTypeInfo(BinaryType kind, std::size_t at) {
        MemberType type;
        type.type = kind;
        switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = readPrimitiveType(at);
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
            refuse(at, "class record reuses the layout of object " + std::to_string(id) +
                           ", which is not a class read before it");
        }
        return owner->layout;
    }

    std::uint32_t readBinaryArray(std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        const std::uint8_t arrayType = m_in.u8();
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            refuse(at, "unknown array type " + std::to_string(arrayType));
        }
        const std::int32_t rank = m_in.i32();
        if (rank != 1) {
            refuse(at, "array of rank " + std::to_string(rank) + " is not a single-dimension array");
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

    std::uint32_t readSingleArray(RecordType type, std::size_t at, bool inPlace) {
        const std::int32_t id = m_in.i32();
        ArrayObject array;
        array.length = readLength(at);
        if (type == RecordType::ArraySinglePrimitive) {
            array.form = ArrayForm::SinglePrimitive;
            array.element = MemberType{BinaryType::Primitive, readPrimitiveType(at), {}, 0};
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
            refuse(at, "negative array length " + std::to_string(length));
        }
        return length;
    }

    std::uint32_t addArray(std::int32_t id, std::size_t at, bool inPlace, ArrayObject array) {
        if (array.holdsPrimitives()) {
            const std::size_t width = fixedWidthOf(array.element.primitive);
            m_in.requireRoomFor(array.length, width == 0 ? 1 : width, "array length");
            countRecord(at, std::size_t(array.length));
            array.entries.reserve(std::size_t(array.length));
        }
        return addObject(GraphObject{id, at, inPlace, m_graph.storeArray(std::move(array))});
    }

    std::uint32_t addClass(std::int32_t id, std::size_t at, bool inPlace, std::uint32_t layout) {
        // Every member takes at least one byte, so the members can be made room for at once.
        const std::size_t count = m_graph.layout(layout).memberNames.size();
        m_in.requireRoomFor(std::int64_t(count), 1, "member count");
        return addObject(GraphObject{id, at, inPlace, m_graph.reserveMembers(layout, count)});
    }

    std::uint32_t addObject(GraphObject object) {
        if (object.id == 0) {
            refuse(object.offset, "object id 0");
        }
        const auto index = static_cast<std::uint32_t>(m_graph.objects().size());
        if (!m_ids.insert(object.id, index)) {
            refuse(object.offset, "object id " + std::to_string(object.id) + " used twice");
        }
        return m_graph.addObject(std::move(object));
    }

    void openContents(std::uint32_t index) {
        const GraphObject& object = m_graph.object(index);
        Frame frame;
        frame.object = index;
        if (const auto* handle = std::get_if<ArrayHandle>(&object.body)) {
            frame.isArray = true;
            frame.array = *handle;
            frame.count = m_graph.array(*handle).length;
        } else if (const auto* cls = object.asClass()) {
            frame.cls = *cls;
            frame.count = static_cast<std::int32_t>(cls->memberCount);
        }
        if (frame.count == 0) {
            return;
        }
        if (m_stack.size() >= m_limits.maxDepth) {
            refuse(object.offset, "records nested more than " + std::to_string(m_limits.maxDepth) + " deep");
        }
        m_stack.push_back(frame);
    }

    void resolveReferences() {
        for (const PendingReference& reference : m_pending) {
            const std::optional<std::uint32_t> found = m_ids.find(reference.id);
            if (!found) {
                refuse(reference.offset,
                       "reference to object " + std::to_string(reference.id) + ", which is not in the file");
            }
            GraphObject& object = m_graph.object(reference.object);
            if (ArrayObject* array = m_graph.arrayOf(object)) {
                array->entries[reference.position].value.index = *found;
            } else {
                m_graph.members(std::get<ClassObject>(object.body))[reference.position].index = *found;
            }
        }
    }

    void setRoot() {
        const std::optional<std::uint32_t> found = m_ids.find(m_rootId);
        if (!found) {
            refuse(0, "root object " + std::to_string(m_rootId) + " is not in the file");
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
            while (edge < array->entries.size()) {
                const GraphValue& value = array->entries[edge++].value;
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
    std::size_t m_records = 0;
    IdTable m_ids;
    std::unordered_set<std::int32_t> m_libraryIds;
    std::vector<Frame> m_stack;
    std::vector<PendingReference> m_pending;
};

} // namespace

std::variant<ObjectGraph, ListFault> GraphReader::read(std::string_view bytes, const ReaderLimits& limits) {
    // The graph's pools count in 32 bits.
    if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return ListFault{"file larger than 2 GiB", 0};
    }
    try {
        return StreamParser(bytes, limits).parse();
    } catch (const FormatError& error) {
        return error.fault();
    }
}

} // namespace toad
