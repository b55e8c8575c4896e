/*
 * Turns the object graph of a list file into owned Item or TaskData records, or into a ListFault
 * saying what did not fit and at which offset. decode reads the bytes into a graph and fromGraph
 * walks it from the root: a list's shape is checked, its entries are read in place, and a task's
 * own item lists go through the same path again. Class names and member names are resolved per
 * layout rather than per object. One budget is shared by the whole walk, and a refusal at any
 * depth ends the load as a fault instead of a partial list.
 */
#include "delivery/ListFileDecoder.h"

#include "delivery/ListFileMapping.h"
#include "platform/lists/TextField.h"

namespace toad {

namespace {

using namespace list_file;

// What a graph object is, for messages.
std::string describe(const ObjectGraph& graph, const GraphObject& object) {
    // A class is named through its layout, since the object itself holds only the layout's index.
    // An object that is not a class is reported as an array.
    if (const auto* cls = object.asClass()) {
        return "class '" + graph.layout(cls->layout).name + "'";
    }
    return "an array";
}

// What a value other than an object is, for messages.
std::string_view describeValue(const GraphValue& value) {
    // Meant for values already known not to be objects: an object passed here would fall through
    // to "a primitive value".
    if (value.isString()) {
        return "a string";
    }
    return value.isNull() ? "null" : "a primitive value";
}

class GraphMapper {
  public:
    // Every per-layout table is given one place for each layout of the graph, so a class object's
    // layout index can be used on it directly. The graph is kept by reference and must outlive the
    // mapper.
    explicit GraphMapper(const ObjectGraph& graph)
        : m_graph(graph), m_itemSlots(graph.layouts().size()), m_taskSlots(graph.layouts().size()),
          m_listSlots(graph.layouts().size()), m_enumSlots(graph.layouts().size()) {
        m_shapes.reserve(graph.layouts().size());
        // Names are compared here, once per layout. After this a type check on an object is a
        // comparison of two Shape values, however many objects share the layout.
        for (const ClassLayout& layout : graph.layouts()) {
            m_shapes.push_back(shapeOf(layout.name));
        }
    }

    // Picks the reader by the shape of the root object. Every path that does not return a list
    // ends in a refusal, which does not return, so nothing follows the last one.
    AnyList root() {
        const GraphValue root = m_graph.root();
        if (!root.isObject()) {
            // Only objects have records of their own to point at: name the header, which names the root.
            refuse(0, "the root is " + std::string(describeValue(root)) + ", not a list of Item or TaskData");
        }
        const GraphObject& object = m_graph.object(root.index);
        switch (shapeAt(object)) {
        case Shape::ItemList:
            return itemList(root.index);
        case Shape::TaskDataList:
            return taskList(root.index);
        default:
            break;
        }
        // A list of some other element gets a message naming that element, which says more than
        // the container's full class name would. An array has no layout to look at, hence the null
        // check first.
        const ClassObject* cls = object.asClass();
        if (const std::optional<std::string_view> element =
                cls != nullptr ? containerElement(m_graph.layout(cls->layout).name) : std::nullopt) {
            refuse(object.offset,
                   "the root is a list of " + std::string(*element) + ", not of Item or TaskData");
        }
        refuse(object.offset,
               "the root is " + describe(m_graph, object) + ", not a list of Item or TaskData");
    }

  private:
    struct ListShape {
        const ArrayObject* array = nullptr;
        std::int32_t size = 0;
        std::size_t offset = 0; // of the list container's record
        std::string_view element;
    };

    // Arrays have no class layout and count as Shape::Other, so a caller that asks for a specific
    // shape turns them away without a test of its own.
    Shape shapeAt(const GraphObject& object) const {
        const ClassObject* cls = object.asClass();
        return cls != nullptr ? m_shapes[cls->layout] : Shape::Other;
    }

    ItemList itemList(std::uint32_t index) {
        return recordList<Item>(index, Shape::ItemList, kItemClass, &GraphMapper::readItem);
    }

    TaskDataList taskList(std::uint32_t index) {
        return recordList<TaskData>(index, Shape::TaskDataList, kTaskClass, &GraphMapper::readTask);
    }

    // A list of items or of tasks: its entries read by `read` in their places, nulls left empty.
    template <class Record>
    std::vector<std::optional<Record>> recordList(std::uint32_t index, Shape list, std::string_view element,
                                                  void (GraphMapper::*read)(std::uint32_t, Record&)) {
        const ListShape shape = listShape(index, list, element);
        // All places start empty and only visited entries are filled, which is how nulls and
        // indexes without an entry keep their position. With size 3 and objects at 0 and 2, the
        // result is record, empty, record.
        std::vector<std::optional<Record>> records(std::size_t(shape.size));
        forEachElement(shape, [&](std::int32_t at, std::uint32_t entry) {
            (this->*read)(entry, records[std::size_t(at)].emplace());
        });
        return records;
    }

    // Calls visit with the position and the object index of each object entry below the list's
    // size. Nulls are passed over; strings and primitives refuse the whole list.
    template <class Visit> void forEachElement(const ListShape& shape, Visit visit) {
        for (const ArrayObject::Entry& entry : m_graph.entries(*shape.array)) {
            // Stopping at the first index past the size counts on entries coming in ascending
            // order. In an array of 4 with size 3, an entry at index 3 is spare capacity and is
            // not looked at, whatever it holds.
            if (entry.index >= shape.size) {
                break;
            }
            if (entry.value.isObject()) {
                visit(entry.index, entry.value.index);
            } else if (entry.value.isString()) {
                // Strings have no record of their own to name: the list's record stands for it.
                refuse(shape.offset, "a string where " + std::string(shape.element) + " is expected");
            } else if (!entry.value.isNull()) {
                refuse(shape.offset, "list entry " + std::to_string(entry.index) + " is a primitive value");
            }
        }
    }

    // Checks a list container and returns what is needed to walk it. The checks run in order: the
    // class, the two members, the array, then the size against the array, so each step can rely on
    // the ones before it.
    ListShape listShape(std::uint32_t index, Shape list, std::string_view element) {
        const GraphObject& object = m_graph.object(index);
        if (shapeAt(object) != list) {
            refuse(object.offset,
                   describe(m_graph, object) + " where a list of " + std::string(element) + " is expected");
        }
        // The shape matched a list, which shapeAt reports only for class objects, so asClass is
        // not null here.
        const ClassObject& cls = *object.asClass();
        const auto& slot = slotsOf(m_listSlots, kListMembers, cls.layout, object);
        const std::span<const GraphValue> members = m_graph.members(cls);
        const GraphValue& items = members[slot[0]];
        const GraphObject* arrayObject = items.isObject() ? &m_graph.object(items.index) : nullptr;
        const ArrayObject* array = arrayObject != nullptr ? m_graph.arrayOf(*arrayObject) : nullptr;
        // Three cases share this refusal: '_items' is no object, is an object other than an array,
        // or is an array of primitives.
        if (array == nullptr || array->holdsPrimitives()) {
            refuse(object.offset, "the list's '_items' is not an array of objects");
        }
        const std::optional<std::int32_t> size = members[slot[1]].asInt32();
        if (!size) {
            refuse(object.offset, "the list's '_size' is not a 32-bit int");
        }
        // A size equal to the length is a full array and is accepted; one more is refused.
        // Negative sizes have to go here too, because the conversion to std::size_t below would
        // turn -1 into a huge count.
        if (*size < 0 || *size > array->length) {
            refuse(object.offset, "list size " + std::to_string(*size) + " outside its array of " +
                                      std::to_string(array->length));
        }
        // Spent before recordList allocates its vector, so a small file that claims a huge size is
        // refused without the memory being taken. Null entries count as well, since each takes a
        // place in the result.
        spendEntries(std::size_t(*size), object.offset);
        return {array, *size, object.offset, element};
    }

    // The member slots of a record class, looked up by name once per layout.
    template <std::size_t N>
    const std::array<std::uint32_t, N>&
    slotsOf(std::vector<std::optional<std::array<std::uint32_t, N>>>& cache,
            const std::array<std::string_view, N>& names, std::uint32_t layoutIndex,
            const GraphObject& object) {
        // The result is a reference into the cache, whose vector keeps its size after
        // construction. That lets readTask go on using its slots while nested item lists fill the
        // other caches.
        std::optional<std::array<std::uint32_t, N>>& slots = cache[layoutIndex];
        if (!slots) {
            const ClassLayout& layout = m_graph.layout(layoutIndex);
            std::string_view missing;
            slots = findMembers(layout, names, &missing);
            if (!slots) {
                refuse(object.offset,
                       "class '" + layout.name + "' has no member '" + std::string(missing) + "'");
            }
        }
        return *slots;
    }

    // Returns the object as a class once its shape is known to match. The class name serves only
    // the message, so shape and name have to be passed as a matching pair.
    const ClassObject& recordClass(const GraphObject& object, Shape shape, std::string_view className) const {
        if (shapeAt(object) != shape) {
            refuse(object.offset,
                   describe(m_graph, object) + " where " + std::string(className) + " is expected");
        }
        return *object.asClass();
    }

    void readItem(std::uint32_t index, Item& item) {
        const GraphObject& object = m_graph.object(index);
        const ClassObject& cls = recordClass(object, Shape::Item, kItemClass);
        // slot[i] is where the file keeps the member named kItemMembers[i], so the order of
        // members in the file does not matter. If a file puts the second name first, slot[1] is 0.
        // The numbers in each call below must agree with each other and with the name table.
        const auto& slot = slotsOf(m_itemSlots, kItemMembers, cls.layout, object);
        const Fields fields{*this, m_graph.members(cls).data(), object, kItemClass};
        fields.text(item.name, slot[0], kItemMembers[0]);
        item.weight = fields.int32(slot[1], kItemMembers[1]);
        fields.text(item.img_name, slot[2], kItemMembers[2]);
        fields.text(item.from, slot[3], kItemMembers[3]);
        fields.text(item.target, slot[4], kItemMembers[4]);
        item.is_in_task = fields.boolean(slot[5], kItemMembers[5]);
        fields.text(item.task_name, slot[6], kItemMembers[6]);
    }

    void readTask(std::uint32_t index, TaskData& task) {
        const GraphObject& object = m_graph.object(index);
        const ClassObject& cls = recordClass(object, Shape::Task, kTaskClass);
        const auto& slot = slotsOf(m_taskSlots, kTaskMembers, cls.layout, object);
        const Fields fields{*this, m_graph.members(cls).data(), object, kTaskClass};
        fields.text(task.task_name, slot[0], kTaskMembers[0]);
        fields.text(task.task_description, slot[1], kTaskMembers[1]);
        task.status = static_cast<TaskData::TaskStatus>(
            fields.enumeration(slot[2], kTaskMembers[2], Shape::Status, kStatusClass));
        task.type = static_cast<TaskData::TaskType>(
            fields.enumeration(slot[3], kTaskMembers[3], Shape::Type, kTypeClass));
        fields.text(task.from, slot[4], kTaskMembers[4]);
        fields.text(task.target, slot[5], kTaskMembers[5]);
        // Item lists are read in full here, before the next member. The nesting ends there,
        // because an Item has no list members: a list of tasks, a task, a list of items and an
        // item is the deepest the calls go.
        fields.items(task.items, slot[6], kTaskMembers[6]);
        task.not_spawn = fields.boolean(slot[7], kTaskMembers[7]);
        task.tasks_left = fields.int32(slot[8], kTaskMembers[8]);
        fields.text(task.parent_city, slot[9], kTaskMembers[9]);
        fields.text(task.parent_task, slot[10], kTaskMembers[10]);
        task.revard = fields.int32(slot[11], kTaskMembers[11]);
        fields.items(task.reward_items, slot[12], kTaskMembers[12]);
    }

    // Reads the typed fields of one record object, naming the field when one does not fit.
    struct Fields {
        GraphMapper& mapper;
        const GraphValue* members;
        const GraphObject& object;
        std::string_view className;

        // Reports the offset of the record holding the member, not that of the value, as strings
        // and primitives have no offset of their own to give.
        [[noreturn]] [[gnu::cold]] void wrong(std::string_view field, std::string_view expected) const {
            refuse(object.offset, "member '" + std::string(field) + "' of " + std::string(className) +
                                      " is not " + std::string(expected));
        }

        // Strings are made in the record's own field: no temporary to move from. Inline, since
        // the strings are most of what a list holds.
        [[gnu::always_inline]] void text(std::optional<std::string>& out, std::size_t slot,
                                         std::string_view field) const {
            // A null leaves the field without a value, while an empty string gives it an empty
            // one; the two stay distinct in the record. Anything else is refused.
            const GraphValue& value = members[slot];
            if (!value.isString()) {
                if (!value.isNull()) {
                    wrong(field, "a string");
                }
                out.reset();
                return;
            }
            const std::string_view text = mapper.m_graph.text(value);
            // The budget is charged before the copy, and for each use rather than each string: a
            // text of 1,000 bytes that ten fields share costs 10,000.
            mapper.spendText(text.size(), object.offset);
            setText(out, text, text.data() + text.size());
        }

        std::int32_t int32(std::size_t slot, std::string_view field) const {
            const std::optional<std::int32_t> value = members[slot].asInt32();
            if (!value) {
                wrong(field, "a 32-bit int");
            }
            return *value;
        }

        bool boolean(std::size_t slot, std::string_view field) const {
            const std::optional<bool> value = members[slot].asBoolean();
            if (!value) {
                wrong(field, "a boolean");
            }
            return *value;
        }

        // An enumeration is an object with one number inside, so it takes two steps: find the
        // object and check its shape, then read its member through the slots of its own layout. A
        // null is refused here, unlike in text and items, because the record's field cannot be
        // empty.
        std::int32_t enumeration(std::size_t slot, std::string_view field, Shape shape,
                                 std::string_view enumClass) const {
            const GraphValue& value = members[slot];
            const GraphObject* target = value.isObject() ? &mapper.m_graph.object(value.index) : nullptr;
            if (target == nullptr || mapper.shapeAt(*target) != shape) {
                wrong(field, "a " + std::string(enumClass));
            }
            const ClassObject& enumObject = *target->asClass();
            const auto& valueSlot =
                mapper.slotsOf(mapper.m_enumSlots, kEnumMembers, enumObject.layout, *target);
            const std::optional<std::int32_t> number =
                mapper.m_graph.members(enumObject)[valueSlot[0]].asInt32();
            if (!number) {
                wrong(field, "a " + std::string(enumClass) + " with a 32-bit value");
            }
            return *number;
        }

        // A null member gives no list, and a list of size 0 gives a list with no entries. An
        // object of the wrong class is left to listShape, which reports that object's offset
        // instead of this record's.
        void items(std::optional<ItemList>& out, std::size_t slot, std::string_view field) const {
            const GraphValue& value = members[slot];
            if (value.isNull()) {
                out.reset();
                return;
            }
            if (value.isString()) {
                refuse(object.offset, "a string where a list of Item is expected");
            }
            if (!value.isObject()) {
                wrong(field, "a list of Item");
            }
            out = mapper.itemList(value.index);
        }
    };

    // Counts the entries of all lists together, nested ones included. An item list that two tasks
    // share is spent twice, since it is read twice.
    void spendEntries(std::size_t count, std::size_t offset) {
        if (!m_budget.spendEntries(count)) {
            refuse(offset, "more than " + std::to_string(ListFileDecoder::kMaxEntries) +
                               " list entries once shared ones are copied");
        }
    }

    void spendText(std::size_t bytes, std::size_t offset) {
        if (!m_budget.spendText(bytes)) {
            refuse(offset, "more than ", std::int64_t(ListFileDecoder::kMaxTextBytes),
                   " bytes of text once shared strings are copied");
        }
    }

    const ObjectGraph& m_graph;
    std::vector<Shape> m_shapes; // per layout
    std::vector<std::optional<std::array<std::uint32_t, kItemMembers.size()>>> m_itemSlots;
    std::vector<std::optional<std::array<std::uint32_t, kTaskMembers.size()>>> m_taskSlots;
    std::vector<std::optional<std::array<std::uint32_t, kListMembers.size()>>> m_listSlots;
    std::vector<std::optional<std::array<std::uint32_t, kEnumMembers.size()>>> m_enumSlots;
    // One budget for the mapper's lifetime, and fromGraph makes a new mapper each time, so loads
    // do not add up across calls.
    LoadBudget m_budget;
};

} // namespace

std::variant<AnyList, ListFault> ListFileDecoder::fromGraph(const ObjectGraph& graph) {
    // Refusals travel as FormatError from any depth and become a returned fault here. Other
    // exceptions, such as a failed allocation, pass through to the caller.
    try {
        return GraphMapper(graph).root();
    } catch (const FormatError& error) {
        return error.fault();
    }
}

std::variant<AnyList, ListFault> ListFileDecoder::decode(std::string_view bytes) {
    // The graph is done with before the bytes go: its strings can point into them.
    std::variant<ObjectGraph, ListFault> graph = GraphReader::readBorrowing(bytes);
    // A fault from reading the bytes is returned as it is, and no mapping is tried.
    if (const auto* fault = std::get_if<ListFault>(&graph)) {
        return *fault;
    }
    return fromGraph(std::get<ObjectGraph>(graph));
}

} // namespace toad
