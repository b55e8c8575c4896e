/*
 * Turns a list of items or tasks into the file format, by two routes that share the class layouts
 * and the array capacity rule. toGraph builds an ObjectGraph depth first, children before the
 * object that refers to them. encode writes the bytes directly: an object is numbered when a
 * reference to it is written, put in a queue, and written out when its turn comes. Both routes
 * list members in the order of the layouts, so a change to a record's members has to be made in
 * the layout, in both routes and in the size estimate.
 */
#include "delivery/ListFileEncoder.h"

#include "delivery/ListFileNames.h"
#include "platform/lists/GraphWriter.h"
#include "platform/lists/Pool.h"
#include "platform/lists/RecordWriter.h"

#include <bit>

namespace toad {

namespace {

using namespace list_file;

// The array length for a list of the given size: 0 for an empty list, otherwise a power of two no
// smaller than 4. Sizes 1 to 4 give 4, size 5 gives 8, and size 9 gives 16.
std::int32_t capacityFor(std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Past 2^30 the next power of two is 2^31, which a 32-bit signed length cannot hold, so the
    // size itself becomes the length.
    if (size > (std::size_t(1) << 30)) {
        return static_cast<std::int32_t>(size);
    }
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(size)));
}

// The library and the class layouts of the files the game writes, made once.
struct Layouts {
    // By their indexes in `all`.
    enum Index : std::uint32_t { ItemList, TaskDataList, Item, Task, Status, Type, Count };

    // The id by which record classes and their member types refer to the library. Types that
    // belong to no library carry 0 in that place.
    static constexpr std::int32_t kLibrary = 1;

    Library library{kLibrary, std::string(kRecordLibrary)};
    std::array<ClassLayout, Count> all;

    // Names and types in a layout are parallel lists: the type at a position belongs to the name
    // at the same position. Adding or moving a member means changing both, along with the code
    // that supplies the values.
    Layouts() {
        const auto primitive = [](PrimitiveType type) {
            return MemberType{BinaryType::Primitive, type, {}, 0};
        };
        const MemberType string{BinaryType::String, PrimitiveType::Null, {}, 0};
        const auto record = [](std::string_view name) {
            return MemberType{BinaryType::Class, PrimitiveType::Null, std::string(name), kLibrary};
        };
        // The container itself belongs to no library, hence the nullopt, but its array member is
        // typed as an array of a library class, with "[]" after the element's name.
        const auto container = [&](std::string_view element) {
            return ClassLayout{containerClass(element),
                               std::nullopt,
                               {std::string(kListItems), std::string(kListSize), std::string(kListVersion)},
                               true,
                               {record(std::string(element) + "[]"), primitive(PrimitiveType::Int32),
                                primitive(PrimitiveType::Int32)}};
        };
        const auto names = [](const auto& members) {
            return std::vector<std::string>(members.begin(), members.end());
        };
        all[ItemList] = container(kItemClass);
        all[TaskDataList] = container(kTaskClass);
        all[Item] = ClassLayout{std::string(kItemClass),
                                kLibrary,
                                names(kItemMembers),
                                true,
                                {string, primitive(PrimitiveType::Int32), string, string, string,
                                 primitive(PrimitiveType::Boolean), string}};
        // Shared by the two item list members of a task, the seventh and the thirteenth. It is a
        // system class under the container's name, and so has no library id.
        const MemberType itemList{BinaryType::SystemClass, PrimitiveType::Null, containerClass(kItemClass),
                                  0};
        all[Task] = ClassLayout{std::string(kTaskClass),
                                kLibrary,
                                names(kTaskMembers),
                                true,
                                {string, string, record(kStatusClass), record(kTypeClass), string, string,
                                 itemList, primitive(PrimitiveType::Boolean), primitive(PrimitiveType::Int32),
                                 string, string, primitive(PrimitiveType::Int32), itemList}};
        // Both enumerations have the same single member, a 32-bit int; they differ only in class
        // name.
        const std::vector<std::string> value = {std::string(kEnumValue)};
        all[Status] =
            ClassLayout{std::string(kStatusClass), kLibrary, value, true, {primitive(PrimitiveType::Int32)}};
        all[Type] =
            ClassLayout{std::string(kTypeClass), kLibrary, value, true, {primitive(PrimitiveType::Int32)}};
    }

    // The array of a list of `element`: a list grown one element at a time has the capacity that
    // files of the game always had (0, then 4, doubling).
    static ArrayObject array(std::string_view element, std::size_t size) {
        ArrayObject array;
        array.element = MemberType{BinaryType::Class, PrimitiveType::Null, std::string(element), kLibrary};
        array.length = capacityFor(size);
        return array;
    }

    // Built on the first call and shared from then on. C++ makes the initialization of a local
    // static happen once even when threads race for it, and nothing changes it afterwards.
    static const Layouts& get() {
        static const Layouts layouts;
        return layouts;
    }
};

// Makes the object graph of a list, for callers that want the graph itself.
class GraphBuilder {
  public:
    // The library is added ahead of any layout that names its id. The layout table is filled with
    // kNone because 0, its starting value, is an index that a layout can really have.
    GraphBuilder() {
        m_graph.addLibrary(Layouts::get().library);
        m_layouts.fill(kNone);
    }

    // Moves the graph out, so this is the last call on a builder. The root is set only now because
    // the outermost list is the last object added.
    ObjectGraph take(std::uint32_t root) {
        m_graph.setRoot(GraphValue::object(root));
        return std::move(m_graph);
    }

    std::uint32_t list(const ItemList& items) {
        return container(Layouts::ItemList, kItemClass, items,
                         [this](const Item& item) { return this->item(item); });
    }

    std::uint32_t list(const TaskDataList& tasks) {
        return container(Layouts::TaskDataList, kTaskClass, tasks,
                         [this](const TaskData& task) { return this->task(task); });
    }

  private:
    static constexpr std::uint32_t kNone = ~0u;

    // Works from the inside out: elements, then the array of their indexes, then the container
    // that refers to the array. Each add returns the index that the next level needs, so the order
    // cannot be turned round.
    template <class Element, class MakeElement>
    std::uint32_t container(Layouts::Index layout, std::string_view element,
                            const std::vector<std::optional<Element>>& list, MakeElement makeElement) {
        std::vector<ArrayObject::Entry> entries;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Nulls get no entry; the gap in the indexes stands for them. A list of record, null,
            // record gives entries at 0 and 2 in an array of length 4, with size 3.
            if (list[i]) {
                entries.push_back({static_cast<std::int32_t>(i), GraphValue::object(makeElement(*list[i]))});
            }
        }
        const std::uint32_t array = m_graph.addArray(Layouts::array(element, list.size()), entries);
        const auto size = static_cast<std::int32_t>(list.size());
        // The version counts the additions that filled the list.
        return m_graph.addClass(layoutIndex(layout), {GraphValue::object(array), GraphValue::int32(size),
                                                      GraphValue::int32(size)});
    }

    std::uint32_t item(const Item& item) {
        // The values follow the order of kItemMembers. A braced list is evaluated from left to
        // right, so the strings are added to the graph in that order as well.
        return m_graph.addClass(layoutIndex(Layouts::Item),
                                {text(item.name), GraphValue::int32(item.weight), text(item.img_name),
                                 text(item.from), text(item.target), GraphValue::boolean(item.is_in_task),
                                 text(item.task_name)});
    }

    std::uint32_t task(const TaskData& task) {
        return m_graph.addClass(layoutIndex(Layouts::Task),
                                {text(task.task_name), text(task.task_description),
                                 enumeration(Layouts::Status, static_cast<std::int32_t>(task.status)),
                                 enumeration(Layouts::Type, static_cast<std::int32_t>(task.type)),
                                 text(task.from), text(task.target), optionalList(task.items),
                                 GraphValue::boolean(task.not_spawn), GraphValue::int32(task.tasks_left),
                                 text(task.parent_city), text(task.parent_task),
                                 GraphValue::int32(task.revard), optionalList(task.reward_items)});
    }

    // A field without a value becomes a null, while an empty string is still added as a string, so
    // a reader can tell them apart.
    GraphValue text(const std::optional<std::string>& value) {
        return value ? m_graph.addString(*value) : GraphValue::null();
    }

    // Adds the whole nested list before the task that holds it, through the same container code as
    // the outermost list.
    GraphValue optionalList(const std::optional<ItemList>& items) {
        return items ? GraphValue::object(list(*items)) : GraphValue::null();
    }

    // Enumerations are value types: written in place, each with its one member.
    GraphValue enumeration(Layouts::Index layout, std::int32_t value) {
        return GraphValue::object(m_graph.addClass(layoutIndex(layout), {GraphValue::int32(value)}, true));
    }

    // A layout goes into the graph the first time an object of it does.
    std::uint32_t layoutIndex(Layouts::Index layout) {
        // Later objects of the same layout reuse the index. A list without tasks therefore brings
        // no task or enumeration layouts into the graph.
        if (m_layouts[layout] == kNone) {
            m_layouts[layout] = m_graph.addLayout(Layouts::get().all[layout]);
        }
        return m_layouts[layout];
    }

    ObjectGraph m_graph;
    std::array<std::uint32_t, Layouts::Count> m_layouts{}; // their indexes in the graph
};

template <class List> ObjectGraph graphOf(const List& list) {
    GraphBuilder builder;
    const std::uint32_t root = builder.list(list);
    return builder.take(root);
}

// Writes a list straight to its bytes, walking it breadth first as GraphWriter walks the list's
// graph, so that the bytes are the graph's; without the graph, which would be most of the work.
class ListWriter {
  public:
    // Writes the header, queues the root and works through the queue until no object is left. Each
    // encode uses a new writer, so the queue starts out empty.
    template <class List> std::string write(const List& list) {
        const std::size_t bytes = expectedSize(list);
        RecordWriter out(std::span(&Layouts::get().library, 1), Layouts::Count, bytes);
        // The writer is a local of this call, so the member functions that go through m_out work
        // only while write is running.
        m_out = &out;
        m_queue.reserve(bytes / 16); // an object's record takes more than that
        out.header();
        m_queue.push_back(Pending::of(out.number(), list));
        // The size is read again on each turn because writing a record can queue more. Entries are
        // not removed, so an index is enough to walk them, and objects are written in the order
        // they were numbered.
        for (std::size_t next = 0; next < m_queue.size(); ++next) {
            writeRecord(m_queue[next]);
        }
        return out.finish();
    }

  private:
    // An object numbered when first met and written when its turn comes.
    struct Pending {
        enum class Kind : std::uint8_t { ItemList, TaskDataList, ItemArray, TaskArray, Item, Task };

        Kind kind;
        std::int32_t id;
        // Points into the caller's list and owns nothing: the list must stay alive and unchanged
        // until write returns. The kind decides the type it is cast back to, so a wrong pairing
        // would read the memory as something else.
        const void* object; // what the kind says

        static Pending of(std::int32_t id, const ItemList& list) { return {Kind::ItemList, id, &list}; }
        static Pending of(std::int32_t id, const TaskDataList& list) {
            return {Kind::TaskDataList, id, &list};
        }
    };

    // A list passes through here twice, as its container and then as its array, with the same
    // pointer both times. The helpers take what they need from the entry before they queue
    // anything, so they do not depend on it while the queue grows.
    void writeRecord(const Pending& pending) {
        switch (pending.kind) {
        case Pending::Kind::ItemList:
            container(pending, Layouts::ItemList, Pending::Kind::ItemArray,
                      *static_cast<const ItemList*>(pending.object));
            return;
        case Pending::Kind::TaskDataList:
            container(pending, Layouts::TaskDataList, Pending::Kind::TaskArray,
                      *static_cast<const TaskDataList*>(pending.object));
            return;
        case Pending::Kind::ItemArray:
            array(pending, m_itemArray, Pending::Kind::Item, *static_cast<const ItemList*>(pending.object));
            return;
        case Pending::Kind::TaskArray:
            array(pending, m_taskArray, Pending::Kind::Task,
                  *static_cast<const TaskDataList*>(pending.object));
            return;
        case Pending::Kind::Item:
            item(pending.id, *static_cast<const Item*>(pending.object));
            return;
        case Pending::Kind::Task:
            task(pending.id, *static_cast<const TaskData*>(pending.object));
            return;
        }
    }

    template <class List>
    void container(const Pending& pending, Layouts::Index layout, Pending::Kind arrayKind, const List& list) {
        m_out->classRecord(pending.id, layout, Layouts::get().all[layout]);
        const std::int32_t array = m_out->number();
        // The array is queued under the number that the reference below carries. The three values
        // then follow in the layout's member order: array, size, version.
        m_queue.push_back({arrayKind, array, &list});
        m_out->reference(array);
        const auto size = static_cast<std::int32_t>(list.size());
        m_out->int32(size);
        m_out->int32(size); // the version counts the additions that filled the list
    }

    // The elements, and nulls for the list's null entries and the rest of its capacity.
    template <class Element>
    void array(const Pending& pending, ArrayObject& array, Pending::Kind elementKind,
               const std::vector<std::optional<Element>>& list) {
        // The array record is a member reused for all arrays of its element type, so its length
        // has to be set before each use.
        array.length = capacityFor(list.size());
        m_out->arrayRecord(pending.id, array);
        // Nulls are counted up and written as one run, just before the next reference or at the
        // end. For record, null, record in a capacity of 4, that is a reference, a run of 1, a
        // reference and a run of 1.
        std::int32_t nulls = 0;
        for (const std::optional<Element>& entry : list) {
            if (!entry) {
                ++nulls;
                continue;
            }
            if (nulls > 0) {
                m_out->nulls(std::exchange(nulls, 0));
            }
            const std::int32_t id = m_out->number();
            m_queue.push_back({elementKind, id, &*entry});
            m_out->reference(id);
        }
        // Nulls at the end of the list join those of the spare capacity: for record, null the
        // count is 1 + (4 - 2) = 3, in one run. An empty list has length 0 and writes no run at
        // all.
        nulls += array.length - static_cast<std::int32_t>(list.size());
        if (nulls > 0) {
            m_out->nulls(nulls);
        }
    }

    // Values go out with no names beside them, so their order has to be that of kItemMembers.
    // Strings are written within the record and take their numbers as they are met.
    void item(std::int32_t id, const Item& item) {
        m_out->classRecord(id, Layouts::Item, Layouts::get().all[Layouts::Item]);
        text(item.name);
        m_out->int32(item.weight);
        text(item.img_name);
        text(item.from);
        text(item.target);
        m_out->boolean(item.is_in_task);
        text(item.task_name);
    }

    void task(std::int32_t id, const TaskData& task) {
        m_out->classRecord(id, Layouts::Task, Layouts::get().all[Layouts::Task]);
        text(task.task_name);
        text(task.task_description);
        enumeration(Layouts::Status, static_cast<std::int32_t>(task.status));
        enumeration(Layouts::Type, static_cast<std::int32_t>(task.type));
        text(task.from);
        text(task.target);
        // Only a reference goes out here. The list itself is written after the records already
        // queued, with the items ahead of the reward items, as they are queued in that order.
        optionalList(task.items);
        m_out->boolean(task.not_spawn);
        m_out->int32(task.tasks_left);
        text(task.parent_city);
        text(task.parent_task);
        m_out->int32(task.revard);
        optionalList(task.reward_items);
    }

    // Every string is a record of its own: the game's lists share none.
    [[gnu::always_inline]] void text(const std::optional<std::string>& value) {
        if (value) {
            m_out->string(m_out->number(), *value);
        } else {
            m_out->null();
        }
    }

    // Value types are written in place, numbered negated.
    void enumeration(Layouts::Index layout, std::int32_t value) {
        // Takes a number from the same sequence as other objects, so the ones after it move on by
        // one; if it draws 7, it is written as -7. Nothing is queued, as the value follows at
        // once.
        m_out->classRecord(-m_out->number(), layout, Layouts::get().all[layout]);
        m_out->int32(value);
    }

    // A missing list is a null, but an empty one is still an object with a number, a container
    // record and an array of length 0.
    void optionalList(const std::optional<ItemList>& items) {
        if (!items) {
            m_out->null();
            return;
        }
        const std::int32_t id = m_out->number();
        m_queue.push_back(Pending::of(id, *items));
        m_out->reference(id);
    }

    // A little over the size of the file: the text, and a few bytes for each record. Looking at
    // every string also brings the list into the cache for writing it.
    static std::size_t expectedSize(const ItemList& list) {
        // One item with no strings comes to 64 for the list, 5 for the entry, 16 for the record, 1
        // for each of 5 missing strings and 4 for each of 4 array places: 106 in all.
        std::size_t bytes = 64;
        for (const std::optional<Item>& item : list) {
            bytes += 5;
            if (item) {
                bytes += 16 + textSize(item->name) + textSize(item->img_name) + textSize(item->from) +
                         textSize(item->target) + textSize(item->task_name);
            }
        }
        return bytes + 4 * capacityFor(list.size());
    }

    static std::size_t expectedSize(const TaskDataList& list) {
        std::size_t bytes = 64;
        for (const std::optional<TaskData>& task : list) {
            bytes += 5;
            if (task) {
                bytes += 64 + textSize(task->task_name) + textSize(task->task_description) +
                         textSize(task->from) + textSize(task->target) + textSize(task->parent_city) +
                         textSize(task->parent_task);
                // Each nested list brings its own allowance of 64 and its own array places; a
                // missing one adds nothing, its null being covered by the task's 64.
                bytes += task->items ? expectedSize(*task->items) : 0;
                bytes += task->reward_items ? expectedSize(*task->reward_items) : 0;
            }
        }
        return bytes + 4 * capacityFor(list.size());
    }

    // A string counts its length and 10 more for what surrounds it, so one of 3 bytes counts 13. A
    // missing string counts 1.
    static std::size_t textSize(const std::optional<std::string>& text) {
        return text ? text->size() + 10 : 1;
    }

    RecordWriter* m_out = nullptr;
    // Holds finished entries as well as waiting ones until the writer goes, so at the end it has
    // one entry for each list, array and record written out.
    Pool<Pending> m_queue;
    // The records of the arrays, each given its length in turn.
    ArrayObject m_itemArray = Layouts::array(kItemClass, 0);
    ArrayObject m_taskArray = Layouts::array(kTaskClass, 0);
};

} // namespace

ObjectGraph ListFileEncoder::toGraph(const ItemList& list) {
    return graphOf(list);
}

ObjectGraph ListFileEncoder::toGraph(const TaskDataList& list) {
    return graphOf(list);
}

std::string ListFileEncoder::encode(const ItemList& list) {
    return ListWriter().write(list);
}

std::string ListFileEncoder::encode(const TaskDataList& list) {
    return ListWriter().write(list);
}

std::string ListFileEncoder::encode(const AnyList& list) {
    // The lambda is compiled once for each type the variant can hold, and the exact match picks
    // the overload for that list type, so this does not call itself.
    return std::visit([](const auto& typed) { return encode(typed); }, list);
}

} // namespace toad
