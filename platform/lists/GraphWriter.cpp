#include "platform/lists/GraphWriter.h"

#include "platform/lists/RecordWriter.h"

#include <algorithm>

namespace toad {

namespace {

struct Frame {
    std::uint32_t object = 0;
    std::int32_t next = 0;     // next member or element index
    std::size_t nextEntry = 0; // arrays: next of the array's entries
};

class StreamEmitter {
  public:
    explicit StreamEmitter(const ObjectGraph& graph)
        : m_graph(graph), m_objects(graph.objects()),
          m_out(graph.libraries(), graph.layouts().size(), expectedSize(graph)),
          m_ids(graph.objects().size(), 0), m_stringIds(graph.stringCount(), 0) {
        for (const ClassLayout& layout : graph.layouts()) {
            noteBareTypes(layout);
        }
    }

    std::string emit() {
        m_out.header();
        const GraphValue root = m_graph.root();
        if (root.isObject()) {
            m_ids[root.index] = m_out.number();
            m_queue.push_back(root.index);
        } else if (root.isString()) {
            m_stringIds[root.index] = m_out.number();
            m_out.string(m_stringIds[root.index], m_graph.text(root));
        }
        for (std::size_t next = 0; next < m_queue.size(); ++next) {
            writeRecord(m_queue[next]);
            while (!m_stack.empty()) {
                step();
            }
        }
        return m_out.finish();
    }

  private:
    // A little over the final size, so that the output is sized once: the text, a string record's
    // tag, id and length byte, a class record that reuses a layout, and a record of its own for
    // each member that is not a string; an eighth more for the records that take more.
    static std::size_t expectedSize(const ObjectGraph& graph) {
        const std::size_t strings = graph.stringCount();
        const std::size_t otherMembers = graph.memberCount() - std::min(graph.memberCount(), strings);
        const std::size_t size =
            graph.textBytes() + 6 * strings + 9 * graph.objects().size() + 5 * otherMembers;
        return size + size / 8 + 256;
    }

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
                m_out.nulls(nulls);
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

    // True when the value is an object written in place whose members or elements are now open.
    [[gnu::always_inline]] bool writeValue(const GraphValue& value) {
        switch (value.kind) {
        case GraphValue::Kind::Null:
            m_out.null();
            return false;
        case GraphValue::Kind::Primitive:
            m_out.primitiveRecord(value.primitive);
            writeBare(value, value.primitive);
            return false;
        case GraphValue::Kind::String:
            writeStringValue(value);
            return false;
        case GraphValue::Kind::Object:
            break;
        }
        // Local copies of the pointers: the byte stores of the output could alias the members.
        std::int32_t* const ids = m_ids.data();
        const std::uint32_t index = value.index;
        if (ids[index] != 0) {
            m_out.reference(ids[index]);
            return false;
        }
        const GraphObject& object = m_objects[index];
        if (!object.inPlace) {
            ids[index] = m_out.number();
            m_queue.push_back(index);
            m_out.reference(ids[index]);
            return false;
        }
        // Value types carry negative ids, as the reference writer gives them.
        const std::int32_t id = m_out.number();
        ids[index] = object.asClass() != nullptr ? -id : id;
        writeRecord(index);
        return true;
    }

    // A string is written where it is first used, and referred to after.
    [[gnu::always_inline]] void writeStringValue(const GraphValue& value) {
        std::int32_t& id = m_stringIds[value.index];
        if (id != 0) {
            m_out.reference(id);
            return;
        }
        id = m_out.number();
        m_out.string(id, m_graph.text(value));
    }

    void writeBare(const GraphValue& value, PrimitiveType type) {
        if (type == PrimitiveType::Decimal) {
            m_out.decimal(m_graph.decimals()[value.index]);
        } else {
            m_out.bare(type, value.bits);
        }
    }

    // Writes the record of an object that has its id; it opens its members or elements.
    void writeRecord(std::uint32_t index) {
        const GraphObject& object = m_graph.object(index);
        const std::int32_t id = m_ids[index];
        if (const auto* cls = object.asClass()) {
            m_out.classRecord(id, cls->layout, m_graph.layout(cls->layout));
        } else {
            m_out.arrayRecord(id, *m_graph.arrayOf(object));
        }
        m_stack.push_back(Frame{index, 0, 0});
    }

    const ObjectGraph& m_graph;
    const std::span<const GraphObject> m_objects; // of m_graph
    RecordWriter m_out;
    std::vector<std::int32_t> m_ids;       // per object: its id in the output, 0 until numbered
    std::vector<std::int32_t> m_stringIds; // per string slot: the same
    std::vector<std::uint32_t> m_queue;    // objects written by reference, in the order they are numbered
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
