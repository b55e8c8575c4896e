#include "platform/lists/GraphWriter.h"

#include "platform/lists/ByteWriter.h"
#include "platform/lists/Utf8.h"

#include <deque>
#include <unordered_map>

namespace toad {

namespace {

void tag(ByteWriter& out, RecordType type) {
    out.u8(static_cast<std::uint8_t>(type));
}

struct Frame {
    std::uint32_t object = 0;
    std::int32_t next = 0;     // next member or element index
    std::size_t nextEntry = 0; // arrays: next entry of ArrayObject::entries
};

class StreamEmitter {
  public:
    explicit StreamEmitter(const ObjectGraph& graph)
        : m_graph(graph), m_ids(graph.objects().size(), 0), m_layoutOwners(graph.layouts().size(), 0) {}

    std::string emit() {
        // Text plus a few bytes per object and member is close to the final size.
        m_out.reserve(m_graph.textBytes() + 10 * m_graph.objects().size() + 4 * m_graph.memberCount() + 64);
        tag(m_out, RecordType::SerializedStreamHeader);
        m_out.i32(1); // root id
        m_out.i32(-1);
        m_out.i32(1);
        m_out.i32(0);
        if (!m_graph.objects().empty()) {
            m_ids[m_graph.root()] = m_nextId++;
            m_queue.push_back(m_graph.root());
        }
        while (!m_queue.empty()) {
            const std::uint32_t index = m_queue.front();
            m_queue.pop_front();
            writeRecord(index);
            while (!m_stack.empty()) {
                step();
            }
        }
        tag(m_out, RecordType::MessageEnd);
        return m_out.take();
    }

  private:
    void step() {
        Frame& frame = m_stack.back();
        const GraphObject& object = m_graph.object(frame.object);
        if (const auto* cls = object.asClass()) {
            if (std::uint32_t(frame.next) == cls->memberCount) {
                m_stack.pop_back();
                return;
            }
            const ClassLayout& layout = m_graph.layout(cls->layout);
            const std::size_t member = std::size_t(frame.next++);
            const GraphValue& value = m_graph.members(*cls)[member];
            if (layout.typed && layout.memberTypes[member].type == BinaryType::Primitive) {
                writeBare(value, layout.memberTypes[member].primitive);
            } else {
                writeValue(value); // may push a frame: `frame` is not used after it
            }
            return;
        }
        const ArrayObject& array = *m_graph.arrayOf(object);
        if (frame.next == array.length) {
            m_stack.pop_back();
            return;
        }
        if (array.holdsPrimitives()) {
            writeBare(array.entries[std::size_t(frame.next++)].value, array.element.primitive);
            return;
        }
        const std::int32_t nulls = nullRunAt(array, frame);
        if (nulls > 0) {
            writeNulls(nulls);
            frame.next += nulls;
            return;
        }
        const GraphValue& value = array.entries[frame.nextEntry++].value;
        ++frame.next;
        writeValue(value);
    }

    // How many elements from frame.next on are null; entries that hold null count as absent.
    static std::int32_t nullRunAt(const ArrayObject& array, Frame& frame) {
        while (frame.nextEntry < array.entries.size() && array.entries[frame.nextEntry].value.isNull()) {
            ++frame.nextEntry;
        }
        const std::int32_t end =
            frame.nextEntry < array.entries.size() ? array.entries[frame.nextEntry].index : array.length;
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

    void writeValue(const GraphValue& value) {
        switch (value.kind) {
        case GraphValue::Kind::Null:
            tag(m_out, RecordType::ObjectNull);
            return;
        case GraphValue::Kind::Primitive:
            tag(m_out, RecordType::MemberPrimitiveTyped);
            m_out.u8(static_cast<std::uint8_t>(value.primitive));
            writeBare(value, value.primitive);
            return;
        case GraphValue::Kind::Object:
            break;
        }
        const std::uint32_t index = value.index;
        if (m_ids[index] != 0) {
            writeReference(m_ids[index]);
            return;
        }
        const GraphObject& object = m_graph.object(index);
        if (!object.inPlace) {
            m_ids[index] = m_nextId++;
            m_queue.push_back(index);
            writeReference(m_ids[index]);
            return;
        }
        // Value types carry negative ids, as the reference writer gives them.
        const std::int32_t id = m_nextId++;
        m_ids[index] = object.asClass() != nullptr ? -id : id;
        writeRecord(index);
    }

    void writeReference(std::int32_t id) {
        tag(m_out, RecordType::MemberReference);
        m_out.i32(id);
    }

    void writeBare(const GraphValue& value, PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
            m_out.u8(value.bits != 0 ? 1 : 0);
            return;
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

    // Writes the record of an object that has its id, and opens its members or elements.
    void writeRecord(std::uint32_t index) {
        const GraphObject& object = m_graph.object(index);
        const std::int32_t id = m_ids[index];
        if (const auto* text = object.asString()) {
            tag(m_out, RecordType::BinaryObjectString);
            m_out.i32(id);
            m_out.string(m_graph.text(*text));
            return;
        }
        if (const auto* cls = object.asClass()) {
            writeClassHeader(id, cls->layout);
        } else {
            writeArrayHeader(id, *m_graph.arrayOf(object));
        }
        m_stack.push_back(Frame{index, 0, 0});
    }

    void writeClassHeader(std::int32_t id, std::uint32_t layoutIndex) {
        const ClassLayout& layout = m_graph.layout(layoutIndex);
        if (m_layoutOwners[layoutIndex] != 0) {
            tag(m_out, RecordType::ClassWithId);
            m_out.i32(id);
            m_out.i32(m_layoutOwners[layoutIndex]);
            return;
        }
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
    ByteWriter m_out;
    std::int32_t m_nextId = 1;
    std::vector<std::int32_t> m_ids;          // per object: its id in the output, 0 until numbered
    std::vector<std::int32_t> m_layoutOwners; // per layout: id of the object written with it in full
    std::unordered_map<std::int32_t, std::int32_t> m_libraryIds;
    std::deque<std::uint32_t> m_queue;
    std::vector<Frame> m_stack;
};

} // namespace

std::string GraphWriter::write(const ObjectGraph& graph) {
    return StreamEmitter(graph).emit();
}

} // namespace toad
