#include "delivery/ListFileEncoder.h"

#include "delivery/ListFileNames.h"
#include "platform/lists/GraphWriter.h"

#include <bit>

namespace toad {

namespace {

using namespace list_file;

MemberType primitive(PrimitiveType type) {
    return MemberType{BinaryType::Primitive, type, {}, 0};
}

MemberType stringMember() {
    return MemberType{BinaryType::String, PrimitiveType::Null, {}, 0};
}

std::int32_t capacityFor(std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (size > (std::size_t(1) << 30)) {
        return static_cast<std::int32_t>(size);
    }
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(size)));
}

// How much a list takes in a graph, at most, so that the graph's pools are sized once rather than
// regrown. Every string field counts as a string, present or not: looking costs more than the room.
struct GraphSize {
    static constexpr std::size_t kItemStrings = 5;
    static constexpr std::size_t kTaskStrings = 6;

    std::size_t objects = 0;
    std::size_t members = 0;
    std::size_t arrays = 0;
    std::size_t entries = 0;

    void add(const Item&) {
        objects += 1 + kItemStrings;
        members += kItemMembers.size();
    }

    void add(const TaskData& task) {
        objects += 3 + kTaskStrings; // the task and its two enumerations, and its strings
        members += kTaskMembers.size() + 2;
        for (const auto* items : {&task.items, &task.reward_items}) {
            if (*items) {
                add(**items);
            }
        }
    }

    template <class Element> void add(const std::vector<std::optional<Element>>& list) {
        objects += 2; // the container and its array
        members += 3;
        arrays += 1;
        for (const std::optional<Element>& element : list) {
            if (element) {
                entries += 1;
                add(*element);
            }
        }
    }
};

class GraphBuilder {
  public:
    // A graph that borrows the list's text is only good while the list is unchanged.
    enum class Text : bool { Copied, Borrowed };

    template <class List> GraphBuilder(const List& list, Text text) : m_borrowText(text == Text::Borrowed) {
        GraphSize size;
        size.add(list);
        m_graph.reserve(size.objects, size.members, size.arrays, size.entries, 0);
        m_library = m_graph.addLibrary(std::string(kRecordLibrary));
    }

    ObjectGraph take(std::uint32_t root) {
        m_graph.setRoot(root);
        return std::move(m_graph);
    }

    std::uint32_t list(const ItemList& items) {
        return container(kItemClass, items, [this](const Item& item) { return this->item(item); });
    }

    std::uint32_t list(const TaskList& tasks) {
        return container(kTaskClass, tasks, [this](const TaskData& task) { return this->task(task); });
    }

  private:
    template <class Element, class MakeElement>
    std::uint32_t container(std::string_view element, const std::vector<std::optional<Element>>& list,
                            MakeElement makeElement) {
        ArrayObject array;
        array.element = classMember(std::string(element));
        array.length = capacityFor(list.size());
        // The entries collect on a stack shared with the lists inside the elements, which are made
        // (and leave the stack as they found it) before each entry goes on.
        const std::size_t first = m_entries.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]) {
                const GraphValue value = GraphValue::object(makeElement(*list[i]));
                m_entries.push_back({static_cast<std::int32_t>(i), value});
            }
        }
        const std::uint32_t arrayIndex = m_graph.addArray(std::move(array), m_entries.view().subspan(first));
        m_entries.truncate(first);
        const auto size = static_cast<std::int32_t>(list.size());
        // The version counts the additions that filled the list.
        return m_graph.addClass(containerLayout(element), {GraphValue::object(arrayIndex),
                                                           GraphValue::int32(size), GraphValue::int32(size)});
    }

    // Items are most of a list: their members are set straight in the graph's member pool, which
    // adding strings leaves where it is.
    std::uint32_t item(const Item& item) {
        const ClassObject cls = m_graph.reserveUnsetMembers(itemLayout(), kItemMembers.size());
        GraphValue* members = m_graph.members(cls).data();
        members[0] = text(item.name);
        members[1] = GraphValue::int32(item.weight);
        members[2] = text(item.img_name);
        members[3] = text(item.from);
        members[4] = text(item.target);
        members[5] = GraphValue::boolean(item.is_in_task);
        members[6] = text(item.task_name);
        return m_graph.emplaceObject(0, 0, false, cls);
    }

    std::uint32_t task(const TaskData& task) {
        return m_graph.addClass(
            taskLayout(), {text(task.task_name), text(task.task_description),
                           enumeration(statusLayout(), static_cast<std::int32_t>(task.status)),
                           enumeration(typeLayout(), static_cast<std::int32_t>(task.type)), text(task.from),
                           text(task.target), optionalList(task.items), GraphValue::boolean(task.not_spawn),
                           GraphValue::int32(task.tasks_left), text(task.parent_city), text(task.parent_task),
                           GraphValue::int32(task.revard), optionalList(task.reward_items)});
    }

    GraphValue text(const std::optional<std::string>& value) {
        if (!value) {
            return GraphValue::null();
        }
        return GraphValue::object(m_borrowText ? m_graph.addBorrowedString(*value)
                                               : m_graph.addString(*value));
    }

    GraphValue optionalList(const std::optional<ItemList>& items) {
        return items ? GraphValue::object(list(*items)) : GraphValue::null();
    }

    // Enumerations are value types: written in place, each with its one member.
    GraphValue enumeration(std::uint32_t layout, std::int32_t value) {
        return GraphValue::object(m_graph.addClass(layout, {GraphValue::int32(value)}, true));
    }

    MemberType classMember(std::string className) const {
        return MemberType{BinaryType::Class, PrimitiveType::Null, std::move(className), m_library};
    }

    // The layout of a record class, made the first time a record of it is written.
    template <class MakeTypes>
    std::uint32_t recordLayout(std::optional<std::uint32_t>& cached, std::string_view name,
                               const auto& members, MakeTypes makeTypes) {
        if (!cached) {
            cached = m_graph.addLayout(ClassLayout{
                std::string(name), m_library, {members.begin(), members.end()}, true, makeTypes()});
        }
        return *cached;
    }

    std::uint32_t itemLayout() {
        return recordLayout(m_itemLayout, kItemClass, kItemMembers, [] {
            return std::vector<MemberType>{
                stringMember(), primitive(PrimitiveType::Int32),   stringMember(), stringMember(),
                stringMember(), primitive(PrimitiveType::Boolean), stringMember()};
        });
    }

    std::uint32_t taskLayout() {
        return recordLayout(m_taskLayout, kTaskClass, kTaskMembers, [this] {
            const MemberType itemList{BinaryType::SystemClass, PrimitiveType::Null,
                                      containerClass(kItemClass), 0};
            return std::vector<MemberType>{stringMember(),
                                           stringMember(),
                                           classMember(std::string(kStatusClass)),
                                           classMember(std::string(kTypeClass)),
                                           stringMember(),
                                           stringMember(),
                                           itemList,
                                           primitive(PrimitiveType::Boolean),
                                           primitive(PrimitiveType::Int32),
                                           stringMember(),
                                           stringMember(),
                                           primitive(PrimitiveType::Int32),
                                           itemList};
        });
    }

    std::uint32_t enumLayout(std::optional<std::uint32_t>& cached, std::string_view name) {
        static constexpr std::array<std::string_view, 1> kMembers = {kEnumValue};
        return recordLayout(cached, name, kMembers,
                            [] { return std::vector<MemberType>{primitive(PrimitiveType::Int32)}; });
    }

    std::uint32_t statusLayout() { return enumLayout(m_statusLayout, kStatusClass); }
    std::uint32_t typeLayout() { return enumLayout(m_typeLayout, kTypeClass); }

    std::uint32_t containerLayout(std::string_view element) {
        std::optional<std::uint32_t>& cached = element == kItemClass ? m_itemListLayout : m_taskListLayout;
        if (!cached) {
            ClassLayout layout{containerClass(element),
                               std::nullopt,
                               {std::string(kListItems), std::string(kListSize), std::string(kListVersion)},
                               true,
                               {classMember(std::string(element) + "[]"), primitive(PrimitiveType::Int32),
                                primitive(PrimitiveType::Int32)}};
            cached = m_graph.addLayout(std::move(layout));
        }
        return *cached;
    }

    ObjectGraph m_graph;
    bool m_borrowText;
    Pool<ArrayObject::Entry> m_entries;
    std::int32_t m_library = 0;
    std::optional<std::uint32_t> m_itemLayout;
    std::optional<std::uint32_t> m_taskLayout;
    std::optional<std::uint32_t> m_statusLayout;
    std::optional<std::uint32_t> m_typeLayout;
    std::optional<std::uint32_t> m_itemListLayout;
    std::optional<std::uint32_t> m_taskListLayout;
};

template <class List> ObjectGraph graphOf(const List& list, GraphBuilder::Text text) {
    GraphBuilder builder(list, text);
    const std::uint32_t root = builder.list(list);
    return builder.take(root);
}

// The graph is written and dropped while the list stands still, so it borrows the list's text.
template <class List> std::string bytesOf(const List& list) {
    return GraphWriter::write(graphOf(list, GraphBuilder::Text::Borrowed));
}

} // namespace

ObjectGraph ListFileEncoder::toGraph(const ItemList& list) {
    return graphOf(list, GraphBuilder::Text::Copied);
}

ObjectGraph ListFileEncoder::toGraph(const TaskList& list) {
    return graphOf(list, GraphBuilder::Text::Copied);
}

std::string ListFileEncoder::encode(const ItemList& list) {
    return bytesOf(list);
}

std::string ListFileEncoder::encode(const TaskList& list) {
    return bytesOf(list);
}

std::string ListFileEncoder::encode(const AnyList& list) {
    return std::visit([](const auto& typed) { return encode(typed); }, list);
}

} // namespace toad
