#include "delivery/ListFileDecoder.h"

#include "delivery/ListFileNames.h"

#include <array>

namespace toad {

namespace {

using namespace list_file;

// What a graph object is, for messages.
std::string describe(const ObjectGraph& graph, const GraphObject& object) {
    if (const auto* cls = object.asClass()) {
        return "class '" + graph.layout(cls->layout).name + "'";
    }
    return object.asString() != nullptr ? "a string" : "an array";
}

class GraphMapper {
  public:
    explicit GraphMapper(const ObjectGraph& graph)
        : m_graph(graph), m_itemSlots(graph.layouts().size()), m_taskSlots(graph.layouts().size()) {}

    AnyList root() {
        const GraphObject& root = m_graph.object(m_graph.root());
        const ClassObject* cls = root.asClass();
        const std::optional<std::string_view> element =
            cls != nullptr ? containerElement(m_graph.layout(cls->layout).name) : std::nullopt;
        if (element == kItemClass) {
            return itemList(m_graph.root());
        }
        if (element == kTaskClass) {
            return taskList(m_graph.root());
        }
        if (element) {
            refuse(root.offset,
                   "the root is a list of " + std::string(*element) + ", not of Item or TaskData");
        }
        refuse(root.offset, "the root is " + describe(m_graph, root) + ", not a list of Item or TaskData");
    }

  private:
    struct ListShape {
        const ArrayObject* array = nullptr;
        std::int32_t size = 0;
        std::size_t offset = 0; // of the list container's record
    };

    ItemList itemList(std::uint32_t index) {
        const ListShape shape = listShape(index, kItemClass);
        ItemList list(std::size_t(shape.size));
        forEachElement(shape, [&](std::int32_t at, std::uint32_t element) {
            readItem(element, list[std::size_t(at)].emplace());
        });
        return list;
    }

    TaskList taskList(std::uint32_t index) {
        const ListShape shape = listShape(index, kTaskClass);
        TaskList list(std::size_t(shape.size));
        forEachElement(shape, [&](std::int32_t at, std::uint32_t element) {
            readTask(element, list[std::size_t(at)].emplace());
        });
        return list;
    }

    template <class Visit> void forEachElement(const ListShape& shape, Visit visit) {
        for (const ArrayObject::Entry& entry : shape.array->entries) {
            if (entry.index >= shape.size) {
                break;
            }
            if (entry.value.isObject()) {
                visit(entry.index, entry.value.index);
            } else if (!entry.value.isNull()) {
                refuse(shape.offset, "list entry " + std::to_string(entry.index) + " is a primitive value");
            }
        }
    }

    ListShape listShape(std::uint32_t index, std::string_view element) {
        const GraphObject& object = m_graph.object(index);
        const ClassObject* cls = object.asClass();
        const ClassLayout* layout = cls != nullptr ? &m_graph.layout(cls->layout) : nullptr;
        if (layout == nullptr || containerElement(layout->name) != element) {
            refuse(object.offset,
                   describe(m_graph, object) + " where a list of " + std::string(element) + " is expected");
        }
        const GraphValue& items = member(*cls, *layout, kListItems, object);
        const GraphObject* arrayObject = items.isObject() ? &m_graph.object(items.index) : nullptr;
        const ArrayObject* array = arrayObject != nullptr ? m_graph.arrayOf(*arrayObject) : nullptr;
        if (array == nullptr || array->holdsPrimitives()) {
            refuse(object.offset, "the list's '_items' is not an array of objects");
        }
        const std::optional<std::int32_t> size = member(*cls, *layout, kListSize, object).asInt32();
        if (!size) {
            refuse(object.offset, "the list's '_size' is not a 32-bit int");
        }
        if (*size < 0 || *size > array->length) {
            refuse(object.offset, "list size " + std::to_string(*size) + " outside its array of " +
                                      std::to_string(array->length));
        }
        spendEntries(std::size_t(*size), object.offset);
        return {array, *size, object.offset};
    }

    const GraphValue& member(const ClassObject& cls, const ClassLayout& layout, std::string_view name,
                             const GraphObject& object) const {
        const std::optional<std::size_t> slot = layout.memberIndex(name);
        if (!slot) {
            refuse(object.offset, "class '" + layout.name + "' has no member '" + std::string(name) + "'");
        }
        return m_graph.members(cls)[*slot];
    }

    // The member slots of a record class, looked up by name once per layout.
    template <std::size_t N>
    const std::array<std::size_t, N>& slotsOf(std::vector<std::optional<std::array<std::size_t, N>>>& cache,
                                              const std::array<std::string_view, N>& names,
                                              std::uint32_t layoutIndex, const GraphObject& object) {
        std::optional<std::array<std::size_t, N>>& slots = cache[layoutIndex];
        if (!slots) {
            const ClassLayout& layout = m_graph.layout(layoutIndex);
            std::array<std::size_t, N> found{};
            for (std::size_t i = 0; i < N; ++i) {
                const std::optional<std::size_t> slot = layout.memberIndex(names[i]);
                if (!slot) {
                    refuse(object.offset,
                           "class '" + layout.name + "' has no member '" + std::string(names[i]) + "'");
                }
                found[i] = *slot;
            }
            slots = found;
        }
        return *slots;
    }

    const ClassObject& recordClass(std::uint32_t index, std::string_view className) const {
        const GraphObject& object = m_graph.object(index);
        const ClassObject* cls = object.asClass();
        if (cls == nullptr || m_graph.layout(cls->layout).name != className) {
            refuse(object.offset,
                   describe(m_graph, object) + " where " + std::string(className) + " is expected");
        }
        return *cls;
    }

    void readItem(std::uint32_t index, Item& item) {
        const ClassObject& cls = recordClass(index, kItemClass);
        const GraphObject& object = m_graph.object(index);
        const auto& slot = slotsOf(m_itemSlots, kItemMembers, cls.layout, object);
        const Fields fields{*this, cls, object, kItemClass};
        item.name = fields.text(slot[0], kItemMembers[0]);
        item.weight = fields.int32(slot[1], kItemMembers[1]);
        item.img_name = fields.text(slot[2], kItemMembers[2]);
        item.from = fields.text(slot[3], kItemMembers[3]);
        item.target = fields.text(slot[4], kItemMembers[4]);
        item.is_in_task = fields.boolean(slot[5], kItemMembers[5]);
        item.task_name = fields.text(slot[6], kItemMembers[6]);
    }

    void readTask(std::uint32_t index, TaskData& task) {
        const ClassObject& cls = recordClass(index, kTaskClass);
        const GraphObject& object = m_graph.object(index);
        const auto& slot = slotsOf(m_taskSlots, kTaskMembers, cls.layout, object);
        const Fields fields{*this, cls, object, kTaskClass};
        task.task_name = fields.text(slot[0], kTaskMembers[0]);
        task.task_description = fields.text(slot[1], kTaskMembers[1]);
        task.status =
            static_cast<TaskData::TaskStatus>(fields.enumeration(slot[2], kTaskMembers[2], kStatusClass));
        task.type = static_cast<TaskData::TaskType>(fields.enumeration(slot[3], kTaskMembers[3], kTypeClass));
        task.from = fields.text(slot[4], kTaskMembers[4]);
        task.target = fields.text(slot[5], kTaskMembers[5]);
        task.items = fields.items(slot[6], kTaskMembers[6]);
        task.not_spawn = fields.boolean(slot[7], kTaskMembers[7]);
        task.tasks_left = fields.int32(slot[8], kTaskMembers[8]);
        task.parent_city = fields.text(slot[9], kTaskMembers[9]);
        task.parent_task = fields.text(slot[10], kTaskMembers[10]);
        task.revard = fields.int32(slot[11], kTaskMembers[11]);
        task.reward_items = fields.items(slot[12], kTaskMembers[12]);
    }

    // Reads the typed fields of one record object, naming the field when one does not fit.
    struct Fields {
        GraphMapper& mapper;
        const ClassObject& cls;
        const GraphObject& object;
        std::string_view className;

        [[noreturn]] void wrong(std::string_view field, std::string_view expected) const {
            refuse(object.offset, "member '" + std::string(field) + "' of " + std::string(className) +
                                      " is not " + std::string(expected));
        }

        const GraphValue& at(std::size_t slot) const { return mapper.m_graph.members(cls)[slot]; }

        std::optional<std::string> text(std::size_t slot, std::string_view field) const {
            const GraphValue& value = at(slot);
            if (value.isNull()) {
                return std::nullopt;
            }
            const StringObject* string =
                value.isObject() ? mapper.m_graph.object(value.index).asString() : nullptr;
            if (string == nullptr) {
                wrong(field, "a string");
            }
            mapper.spendText(string->length, object.offset);
            return std::string(mapper.m_graph.text(*string));
        }

        std::int32_t int32(std::size_t slot, std::string_view field) const {
            const std::optional<std::int32_t> value = at(slot).asInt32();
            if (!value) {
                wrong(field, "a 32-bit int");
            }
            return *value;
        }

        bool boolean(std::size_t slot, std::string_view field) const {
            const std::optional<bool> value = at(slot).asBoolean();
            if (!value) {
                wrong(field, "a boolean");
            }
            return *value;
        }

        std::int32_t enumeration(std::size_t slot, std::string_view field, std::string_view enumClass) const {
            const GraphValue& value = at(slot);
            const GraphObject* target = value.isObject() ? &mapper.m_graph.object(value.index) : nullptr;
            const ClassObject* enumObject = target != nullptr ? target->asClass() : nullptr;
            if (enumObject == nullptr || mapper.m_graph.layout(enumObject->layout).name != enumClass) {
                wrong(field, "a " + std::string(enumClass));
            }
            const ClassLayout& layout = mapper.m_graph.layout(enumObject->layout);
            const std::optional<std::int32_t> number =
                mapper.member(*enumObject, layout, kEnumValue, *target).asInt32();
            if (!number) {
                wrong(field, "a " + std::string(enumClass) + " with a 32-bit value");
            }
            return *number;
        }

        std::optional<ItemList> items(std::size_t slot, std::string_view field) const {
            const GraphValue& value = at(slot);
            if (value.isNull()) {
                return std::nullopt;
            }
            if (!value.isObject()) {
                wrong(field, "a list of Item");
            }
            return mapper.itemList(value.index);
        }
    };

    void spendEntries(std::size_t count, std::size_t offset) {
        m_entries += count;
        if (m_entries > ListFileDecoder::kMaxEntries) {
            refuse(offset, "more than " + std::to_string(ListFileDecoder::kMaxEntries) +
                               " list entries once shared ones are copied");
        }
    }

    void spendText(std::size_t bytes, std::size_t offset) {
        m_textBytes += bytes;
        if (m_textBytes > ListFileDecoder::kMaxTextBytes) {
            refuse(offset, "more than " + std::to_string(ListFileDecoder::kMaxTextBytes) +
                               " bytes of text once shared strings are copied");
        }
    }

    const ObjectGraph& m_graph;
    std::vector<std::optional<std::array<std::size_t, kItemMembers.size()>>> m_itemSlots;
    std::vector<std::optional<std::array<std::size_t, kTaskMembers.size()>>> m_taskSlots;
    std::size_t m_entries = 0;
    std::size_t m_textBytes = 0;
};

} // namespace

std::variant<AnyList, ListFault> ListFileDecoder::fromGraph(const ObjectGraph& graph) {
    try {
        return GraphMapper(graph).root();
    } catch (const FormatError& error) {
        return error.fault();
    }
}

std::variant<AnyList, ListFault> ListFileDecoder::decode(std::string_view bytes) {
    std::variant<ObjectGraph, ListFault> graph = GraphReader::read(bytes);
    if (const auto* fault = std::get_if<ListFault>(&graph)) {
        return *fault;
    }
    return fromGraph(std::get<ObjectGraph>(graph));
}

} // namespace toad
