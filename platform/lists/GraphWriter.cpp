#include "platform/lists/GraphWriter.h"

#include "platform/lists/ByteWriter.h"
#include "platform/lists/Utf8.h"

#include <unordered_map>

namespace toad {

namespace {

constexpr std::uint8_t tagOf(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

void tag(ByteWriter& out, RecordType type) {
    out.u8(tagOf(type));
}

struct Frame {
    std::uint32_t object = 0;
    std::int32_t next = 0;     // next member or element index
    std::size_t nextEntry = 0; // arrays: next of the array's entries
};

class StreamEmitter {
  public:
    explicit StreamEmitter(const ObjectGraph& graph)
        : m_graph(graph), m_objects(graph.objects()), m_ids(graph.objects().size(), 0),
          m_layoutOwners(graph.layouts().size(), 0) {
        for (const ClassLayout& layout : graph.layouts()) {
            noteBareTypes(layout);
        }
    }

    std::string emit() {
        // Text plus a few bytes per object and member is close to the final size.
        m_out.reserve(m_graph.textBytes() + 7 * m_graph.objects().size() + 3 * m_graph.memberCount() + 64);
        tag(m_out, RecordType::SerializedStreamHeader);
        m_out.i32(1); // root id
        m_out.i32(-1);
        m_out.i32(1);
        m_out.i32(0);
        if (!m_graph.objects().empty()) {
            m_ids[m_graph.root()] = m_nextId++;
            m_queue.push_back(m_graph.root());
        }
        for (std::size_t next = 0; next < m_queue.size(); ++next) {
            writeRecord(m_queue[next]);
            while (!m_stack.empty()) {
                step();
            }
        }
        tag(m_out, RecordType::MessageEnd);
        return m_out.take();
    }

  private:
    // Which members of a layout are written bare, as in the reader: the primitive type, or 0.
    void noteBareTypes(const ClassLayout& layout) {
        m_bareTypesOf.push_back(static_cast<std::uint32_t>(m_bareTypes.size()));
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            const bool bare = layout.typed && i < layout.memberTypes.size() &&
                              layout.memberTypes[i].type == BinaryType::Primitive;
            m_bareTypes.push_back(bare ? static_cast<std::uint8_t>(layout.memberTypes[i].primitive) : 0);
        }
    }

    // Writes the innermost open object's members or elements until it is done, or until one of
    // them opens an object of its own (which may move `frame`, so nothing touches it after).
    void step() {
        Frame& frame = m_stack.back();
        const GraphObject& object = m_graph.object(frame.object);
        if (const auto* cls = object.asClass()) {
            writeMembers(frame, *cls);
        } else {
            writeElements(frame, *m_graph.arrayOf(object));
        }
    }

    void writeMembers(Frame& frame, const ClassObject& cls) {
        const GraphValue* members = m_graph.members(cls).data();
        const std::uint8_t* bareTypes = m_bareTypes.data() + m_bareTypesOf[cls.layout];
        for (auto member = static_cast<std::uint32_t>(frame.next); member < cls.memberCount; ++member) {
            if (const std::uint8_t bare = bareTypes[member]) {
                writeBare(members[member], static_cast<PrimitiveType>(bare));
                continue;
            }
            frame.next = static_cast<std::int32_t>(member + 1);
            if (writeValue(members[member])) {
                return;
            }
        }
        m_stack.pop_back();
    }

    void writeElements(Frame& frame, const ArrayObject& array) {
        const std::span<const ArrayObject::Entry> entries = m_graph.entries(array);
        if (array.holdsPrimitives()) {
            for (std::int32_t element = frame.next; element < array.length; ++element) {
                writeBare(entries[std::size_t(element)].value, array.element.primitive);
            }
            m_stack.pop_back();
            return;
        }
        while (frame.next < array.length) {
            const std::int32_t nulls = nullRunAt(entries, array.length, frame);
            if (nulls > 0) {
                writeNulls(nulls);
                frame.next += nulls;
                continue;
            }
            const GraphValue& value = entries[frame.nextEntry++].value;
            ++frame.next;
            if (writeValue(value)) {
                return;
            }
        }
        m_stack.pop_back();
    }

    // How many elements from frame.next on are null; entries that hold null count as absent.
    static std::int32_t nullRunAt(std::span<const ArrayObject::Entry> entries, std::int32_t length,
                                  Frame& frame) {
        while (frame.nextEntry < entries.size() && entries[frame.nextEntry].value.isNull()) {
            ++frame.nextEntry;
        }
        const std::int32_t end = frame.nextEntry < entries.size() ? entries[frame.nextEntry].index : length;
        return end - frame.next;
    }

    void writeNulls(std::int32_t count) {
        if (count == 1) {
            tag(m_out, RecordType::ObjectNull);
        } else if (count < 256) {
            tag(m_out, RecordType::ObjectNullMultiple256);
            m_out.u8(static_cast<std::uint8_t>(count));
        } else {
            tag(m_out, RecordType::ObjectNullMultiple);
            m_out.i32(count);
        }
    }

    // True when the value is an object written in place whose members or elements are now open.
    [[gnu::always_inline]] bool writeValue(const GraphValue& value) {
        switch (value.kind) {
        case GraphValue::Kind::Null:
            tag(m_out, RecordType::ObjectNull);
            return false;
        case GraphValue::Kind::Primitive:
            tag(m_out, RecordType::MemberPrimitiveTyped);
            m_out.u8(static_cast<std::uint8_t>(value.primitive));
            writeBare(value, value.primitive);
            return false;
        case GraphValue::Kind::Object:
            break;
        }
        // Local copies of the pointers: the byte stores of the output could alias the members.
        std::int32_t* const ids = m_ids.data();
        const std::uint32_t index = value.index;
        if (ids[index] != 0) {
            writeReference(ids[index]);
            return false;
        }
        const GraphObject& object = m_objects[index];
        if (!object.inPlace) {
            ids[index] = m_nextId++;
            m_queue.push_back(index);
            writeReference(ids[index]);
            return false;
        }
        const std::int32_t id = m_nextId++;
        if (const auto* text = object.asString()) {
            ids[index] = id;
            writeString(id, m_graph.text(*text));
            return false;
        }
        // Value types carry negative ids, as the reference writer gives them.
        ids[index] = object.asClass() != nullptr ? -id : id;
        return writeRecord(index);
    }

    [[gnu::always_inline]] void writeString(std::int32_t id, std::string_view text) {
        char* out = m_out.open(text.size() + 10);
        out = ByteWriter::putI32(ByteWriter::putU8(out, tagOf(RecordType::BinaryObjectString)), id);
        m_out.close(ByteWriter::putString(out, text));
    }

    void writeReference(std::int32_t id) { m_out.tagAndId(tagOf(RecordType::MemberReference), id); }

    // Ints and booleans inline: they are nearly all the primitives of list files.
    [[gnu::always_inline]] void writeBare(const GraphValue& value, PrimitiveType type) {
        if (type == PrimitiveType::Int32) {
            m_out.close(ByteWriter::putI32(m_out.open(4), static_cast<std::int32_t>(value.bits)));
        } else if (type == PrimitiveType::Boolean) {
            m_out.close(ByteWriter::putU8(m_out.open(1), value.bits != 0 ? 1 : 0));
        } else {
            writeOtherBare(value, type);
        }
    }

    void writeOtherBare(const GraphValue& value, PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Char: {
            std::string encoded;
            appendUtf8(encoded, static_cast<std::uint32_t>(value.bits));
            for (const char byte : encoded) {
                m_out.u8(static_cast<std::uint8_t>(byte));
            }
            return;
        }
        case PrimitiveType::Decimal:
            m_out.string(m_graph.decimals()[value.index]);
            return;
        default:
            m_out.fixed(value.bits, fixedWidthOf(type));
            return;
        }
    }

    // Writes the record of an object that has its id; true when it opens members or elements.
    bool writeRecord(std::uint32_t index) {
        const GraphObject& object = m_graph.object(index);
        const std::int32_t id = m_ids[index];
        if (const auto* text = object.asString()) {
            writeString(id, m_graph.text(*text));
            return false;
        }
        if (const auto* cls = object.asClass()) {
            // After its first object, a class's record only names the object that has its layout.
            if (const std::int32_t owner = m_layoutOwners[cls->layout]; owner != 0) {
                char* out = m_out.open(9);
                out = ByteWriter::putI32(ByteWriter::putU8(out, tagOf(RecordType::ClassWithId)), id);
                m_out.close(ByteWriter::putI32(out, owner));
            } else {
                writeClassHeader(id, cls->layout);
            }
        } else {
            writeArrayHeader(id, *m_graph.arrayOf(object));
        }
        m_stack.push_back(Frame{index, 0, 0});
        return true;
    }

    // The first object of a class: its record carries the whole layout.
    [[gnu::noinline]] void writeClassHeader(std::int32_t id, std::uint32_t layoutIndex) {
        const ClassLayout& layout = m_graph.layout(layoutIndex);
        m_layoutOwners[layoutIndex] = id;
        if (layout.library) {
            writeLibrary(*layout.library);
        }
        for (const MemberType& type : layout.memberTypes) {
            if (type.type == BinaryType::Class) {
                writeLibrary(type.library);
            }
        }
        const bool system = !layout.library;
        if (layout.typed) {
            tag(m_out,
                system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        } else {
            tag(m_out, system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
        }
        m_out.i32(id);
        m_out.string(layout.name);
        m_out.i32(static_cast<std::int32_t>(layout.memberNames.size()));
        for (const std::string& name : layout.memberNames) {
            m_out.string(name);
        }
        if (layout.typed) {
            for (const MemberType& type : layout.memberTypes) {
                m_out.u8(static_cast<std::uint8_t>(type.type));
            }
            for (const MemberType& type : layout.memberTypes) {
                writeTypeInfo(type);
            }
        }
        if (layout.library) {
            m_out.i32(m_libraryIds.at(*layout.library));
        }
    }

    void writeArrayHeader(std::int32_t id, const ArrayObject& array) {
        switch (array.form) {
        case ArrayForm::Binary: {
            if (array.element.type == BinaryType::Class) {
                writeLibrary(array.element.library);
            }
            tag(m_out, RecordType::BinaryArray);
            m_out.i32(id);
            m_out.u8(static_cast<std::uint8_t>(array.arrayType));
            m_out.i32(1); // rank
            m_out.i32(array.length);
            if (array.arrayType == BinaryArrayType::SingleOffset ||
                array.arrayType == BinaryArrayType::JaggedOffset ||
                array.arrayType == BinaryArrayType::RectangularOffset) {
                m_out.i32(array.lowerBound);
            }
            m_out.u8(static_cast<std::uint8_t>(array.element.type));
            writeTypeInfo(array.element);
            return;
        }
        case ArrayForm::SinglePrimitive:
            tag(m_out, RecordType::ArraySinglePrimitive);
            m_out.i32(id);
            m_out.i32(array.length);
            m_out.u8(static_cast<std::uint8_t>(array.element.primitive));
            return;
        case ArrayForm::SingleObject:
        case ArrayForm::SingleString:
            tag(m_out, array.form == ArrayForm::SingleObject ? RecordType::ArraySingleObject
                                                             : RecordType::ArraySingleString);
            m_out.i32(id);
            m_out.i32(array.length);
            return;
        }
    }

    void writeTypeInfo(const MemberType& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            m_out.u8(static_cast<std::uint8_t>(type.primitive));
            return;
        case BinaryType::SystemClass:
            m_out.string(type.className);
            return;
        case BinaryType::Class:
            m_out.string(type.className);
            m_out.i32(m_libraryIds.at(type.library));
            return;
        default:
            return;
        }
    }

    // The first time a library is named, its record goes out, numbered in turn with the objects.
    void writeLibrary(std::int32_t graphId) {
        if (m_libraryIds.contains(graphId)) {
            return;
        }
        const Library* library = m_graph.findLibrary(graphId);
        const std::int32_t id = m_nextId++;
        m_libraryIds.emplace(graphId, id);
        tag(m_out, RecordType::BinaryLibrary);
        m_out.i32(id);
        m_out.string(library != nullptr ? library->name : std::string());
    }

    const ObjectGraph& m_graph;
    const std::span<const GraphObject> m_objects; // of m_graph
    ByteWriter m_out;
    std::int32_t m_nextId = 1;
    std::vector<std::int32_t> m_ids;          // per object: its id in the output, 0 until numbered
    std::vector<std::int32_t> m_layoutOwners; // per layout: id of the object written with it in full
    std::unordered_map<std::int32_t, std::int32_t> m_libraryIds;
    std::vector<std::uint32_t> m_queue; // objects written by reference, in the order they are numbered
    std::vector<Frame> m_stack;
    // Per layout, where its members' bare types start in m_bareTypes.
    std::vector<std::uint32_t> m_bareTypesOf;
    std::vector<std::uint8_t> m_bareTypes;
};

} // namespace

std::string GraphWriter::write(const ObjectGraph& graph) {
    return StreamEmitter(graph).emit();
}

} // namespace toad
