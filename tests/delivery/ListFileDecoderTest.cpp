/*
 * Tests how the decoder turns the bytes of a list file back into item or task lists, and what it
 * refuses. The tests share one path: ListFileEncoder makes an object graph from a valid list, the
 * test alters that graph, GraphWriter turns it into bytes, and the decoder reads them. The bytes
 * are therefore well formed and differ from a normal file only in what the test changed. The
 * result is either an AnyList or a ListFault with its reason.
 */
#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "delivery/ListFileNames.h"
#include "platform/lists/GraphWriter.h"
#include "tests/support/Cargo.h"

#include <gtest/gtest.h>

#include <functional>

namespace toad {
namespace {

// One task that holds the given number of equal items; the item count sets the size of the inner
// list.
TaskDataList oneTask(std::size_t items) {
    return {testing::task("Haul", ItemList(items, testing::cargo("Salt", 5)))};
}

// std::get throws if the object at the index is not a class record, so a wrong index stops the
// test at once.
const ClassObject& classAt(ObjectGraph& graph, std::uint32_t index) {
    return std::get<ClassObject>(graph.object(index).body);
}

// Values stand in the order of the layout's member names and can be written through the span. For
// a list, entry 0 is its array and entry 1 its size.
std::span<GraphValue> membersAt(ObjectGraph& graph, std::uint32_t index) {
    return graph.members(classAt(graph, index));
}

// The root is the list itself; its first member refers to the array by index, and that array holds
// the tasks.
ArrayObject& rootArray(ObjectGraph& graph) {
    return *graph.arrayOf(graph.object(membersAt(graph, graph.root().index)[0].index));
}

// The index of the first object of class `name`.
std::uint32_t firstOfClass(const ObjectGraph& graph, std::string_view name) {
    // Strings and arrays are objects of the graph too; asClass gives null for them and they are
    // passed over.
    for (std::uint32_t i = 0; i < graph.objects().size(); ++i) {
        const ClassObject* cls = graph.object(i).asClass();
        if (cls != nullptr && graph.layout(cls->layout).name == name) {
            return i;
        }
    }
    // Marks the test as failed but lets it run on, so a value still has to be returned.
    ADD_FAILURE() << "no object of class " << name;
    return 0;
}

// One way to spoil a valid graph, with a part of the message that the decoder must then give.
struct GraphFault {
    std::string name;
    std::function<void(ObjectGraph&)> damage;
    std::string fault;
};

// Covers the class names, the member names and types, the list size and the array entries in turn.
// The size cases rest on spare room: the list holds one task in an array of 4, so a size of 9
// points past the array, and -1 is refused as well.
TEST(ListFileDecoder, RefusesGraphsThatAreNotListsOfTheGameRecords) {
    const std::vector<GraphFault> cases = {
        {"tasks in a list of items",
         [](ObjectGraph& graph) {
             // Only the outer list's name changes. Its entry is still a task, so the fault is
             // found at the entry.
             graph.layout(classAt(graph, graph.root().index).layout).name = list_file::containerClass("Item");
         },
         "class 'TaskData' where Item is expected"},
        {"a renamed member",
         [](ObjectGraph& graph) {
             graph.layout(classAt(graph, firstOfClass(graph, "Item")).layout).memberNames[1] = "wieght";
         },
         "class 'Item' has no member 'weight'"},
        {"a weight that is a string",
         [](ObjectGraph& graph) {
             const std::uint32_t item = firstOfClass(graph, "Item");
             // The declared type changes together with the value, so that the file agrees with
             // itself and only the decoder's own check can object.
             graph.layout(classAt(graph, item).layout).memberTypes[1] = MemberType{};
             // The string is added before the members are fetched, so the span is taken from the
             // graph as it stands after it has grown.
             const GraphValue text = graph.addString("ten");
             membersAt(graph, item)[1] = text;
         },
         "member 'weight' of Item is not a 32-bit int"},
        {"a name that is a number",
         [](ObjectGraph& graph) { membersAt(graph, firstOfClass(graph, "Item"))[0] = GraphValue::int32(3); },
         "member 'name' of Item is not a string"},
        {"a status that is a plain int",
         [](ObjectGraph& graph) {
             membersAt(graph, firstOfClass(graph, "TaskData"))[2] = GraphValue::int32(1);
         },
         "member 'status' of TaskData is not a TaskData+TaskStatus"},
        {"item lists that are strings",
         [](ObjectGraph& graph) {
             const GraphValue text = graph.addString("none");
             membersAt(graph, firstOfClass(graph, "TaskData"))[6] = text;
         },
         "a string where a list of Item is expected"},
        {"a size past the array",
         [](ObjectGraph& graph) { membersAt(graph, graph.root().index)[1] = GraphValue::int32(9); },
         "list size 9 outside its array of 4"},
        {"a negative size",
         [](ObjectGraph& graph) { membersAt(graph, graph.root().index)[1] = GraphValue::int32(-1); },
         "list size -1 outside its array of 4"},
        {"a list without its array",
         [](ObjectGraph& graph) {
             graph.layout(classAt(graph, graph.root().index).layout).memberNames[0] = "_array";
         },
         "has no member '_items'"},
        {"a list whose array is null",
         [](ObjectGraph& graph) { membersAt(graph, graph.root().index)[0] = GraphValue::null(); },
         "the list's '_items' is not an array of objects"},
        {"a number as a list entry",
         [](ObjectGraph& graph) { graph.entries(rootArray(graph))[0].value = GraphValue::int32(4); },
         "list entry 0 is a primitive value"},
    };
    for (const GraphFault& fault : cases) {
        SCOPED_TRACE(fault.name);
        // Built anew for each case, so one kind of damage cannot hide another.
        ObjectGraph graph = ListFileEncoder::toGraph(oneTask(2));
        fault.damage(graph);
        const auto decoded = ListFileDecoder::decode(GraphWriter::write(graph));
        ASSERT_TRUE(std::holds_alternative<ListFault>(decoded));
        EXPECT_NE(std::get<ListFault>(decoded).fault.find(fault.fault), std::string::npos)
            << std::get<ListFault>(decoded).fault;
    }
}

TEST(ListFileDecoder, MatchesRecordsByClassNameWhateverLibraryTheFileNames) {
    constexpr std::string_view kOther =
        "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    // Rewrites a name only if it is that of a list, putting the other library behind the element's
    // name; other class names are left alone.
    const auto renameList = [&](std::string& className) {
        if (const auto element = list_file::containerElement(className)) {
            className = "System.Collections.Generic.List`1[[" + std::string(*element) + ", " +
                        std::string(kOther) + "]]";
        }
    };
    ObjectGraph graph = ListFileEncoder::toGraph(oneTask(1));
    graph.addLibrary(Library{77, std::string(kOther)});
    for (std::uint32_t i = 0; i < graph.layouts().size(); ++i) {
        ClassLayout& layout = graph.layout(i);
        renameList(layout.name);
        // Classes that name no library keep none.
        if (layout.library) {
            layout.library = 77;
        }
        for (MemberType& type : layout.memberTypes) {
            renameList(type.className);
            type.library = 77;
        }
    }
    // An array carries its element type itself, apart from the layouts, so it needs its own pass.
    for (std::uint32_t i = 0; i < graph.objects().size(); ++i) {
        if (ArrayObject* array = graph.arrayOf(graph.object(i))) {
            array->element.library = 77;
        }
    }
    const std::string bytes = GraphWriter::write(graph);
    // Proves that the renaming reached the bytes and left no trace of the usual library; otherwise
    // the decoder could still be matching on that.
    ASSERT_NE(bytes.find("Assembly-CSharp"), std::string::npos);
    ASSERT_EQ(bytes.find("GameRecords"), std::string::npos);
    const auto decoded = ListFileDecoder::decode(bytes);
    ASSERT_TRUE(std::holds_alternative<AnyList>(decoded)) << std::get<ListFault>(decoded).fault;
    EXPECT_EQ(std::get<AnyList>(decoded), AnyList(oneTask(1)));
}

// Other writers may leave out member types (every value then a record of its own) or write the
// list's array as a plain object array; the list reads the same.
TEST(ListFileDecoder, ReadsListsWithoutMemberTypesAndWithObjectArrays) {
    TaskDataList tasks = oneTask(2);
    // A null entry takes part, since it too must read the same in both forms.
    tasks.push_back(std::nullopt);
    ObjectGraph untyped = ListFileEncoder::toGraph(tasks);
    for (std::uint32_t i = 0; i < untyped.layouts().size(); ++i) {
        // The flag and the type list go together: a layout that says it has no types must not
        // carry them.
        untyped.layout(i).typed = false;
        untyped.layout(i).memberTypes.clear();
    }
    ObjectGraph objectArrays = ListFileEncoder::toGraph(tasks);
    for (std::uint32_t i = 0; i < objectArrays.objects().size(); ++i) {
        if (ArrayObject* array = objectArrays.arrayOf(objectArrays.object(i))) {
            array->form = ArrayForm::SingleObject;
            array->element = MemberType{};
        }
    }
    for (const ObjectGraph* graph : {&untyped, &objectArrays}) {
        const std::string bytes = GraphWriter::write(*graph);
        // If the bytes were equal to the encoder's own, the test would prove nothing about other
        // writers.
        ASSERT_NE(bytes, ListFileEncoder::encode(tasks));
        const auto decoded = ListFileDecoder::decode(bytes);
        ASSERT_TRUE(std::holds_alternative<AnyList>(decoded)) << std::get<ListFault>(decoded).fault;
        EXPECT_EQ(std::get<AnyList>(decoded), AnyList(tasks));
    }
}

// Shared records load as copies, so a small file could unfold into a huge list: 300 references to
// one task whose list holds 300 references to one item would make 90,000 items.
TEST(ListFileDecoder, BoundsWhatSharedRecordsUnfoldTo) {
    ObjectGraph graph = ListFileEncoder::toGraph(oneTask(300));
    const std::uint32_t task = firstOfClass(graph, "TaskData");
    const std::uint32_t item = firstOfClass(graph, "Item");
    for (std::uint32_t i = 0; i < graph.objects().size(); ++i) {
        // The item array is recognised by its length: 300 items sit in an array of 512. Its
        // entries are then all pointed at one item.
        if (ArrayObject* array = graph.arrayOf(graph.object(i)); array != nullptr && array->length == 512) {
            for (auto& entry : graph.entries(*array)) {
                entry.value = GraphValue::object(item);
            }
        }
    }
    ArrayObject& tasks = rootArray(graph);
    // The array had room for 4, so its length is raised before the entries are set. Entry 0 is
    // kept, and 299 more references to the same task bring it to 300.
    tasks.length = 300;
    const auto first = graph.entries(tasks);
    std::vector<ArrayObject::Entry> entries(first.begin(), first.end());
    for (std::int32_t i = 1; i < 300; ++i) {
        entries.push_back({i, GraphValue::object(task)});
    }
    graph.setEntries(tasks, entries);
    // The list's own size must grow as well, or it would still claim a single task.
    membersAt(graph, graph.root().index)[1] = GraphValue::int32(300);
    const std::string bytes = GraphWriter::write(graph);
    // Shows that the bytes stay small, so a limit on file size would not catch this.
    ASSERT_LT(bytes.size(), 10'000u);
    const auto decoded = ListFileDecoder::decode(bytes);
    ASSERT_TRUE(std::holds_alternative<ListFault>(decoded));
    // The 300 task entries alone are far below 65,536; the 90,000 items they unfold to go past it,
    // so the bound has to count across all the lists of a file.
    EXPECT_NE(std::get<ListFault>(decoded).fault.find("more than 65536 list entries"), std::string::npos);
}

} // namespace
} // namespace toad
