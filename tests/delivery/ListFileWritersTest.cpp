#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "platform/lists/GraphWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace toad {
namespace {

Item item(std::optional<std::string> name, std::optional<std::string> from) {
    Item made;
    made.name = std::move(name);
    made.weight = 7;
    made.img_name = "crate.png";
    made.from = std::move(from);
    made.target = "Mill";
    made.is_in_task = true;
    return made;
}

// What our writer writes reads back, whatever the text: short and long strings, ones past 127
// bytes (a two-byte length), text not ASCII, empty and null strings, null and empty lists, null
// entries, and many records of one layout.
TEST(ListFileWriters, EveryListOurWriterWritesReadsBack) {
    const std::string longText(300, 'x');
    TaskData full;
    full.task_name = "Deliver";
    full.task_description = "Bring the goods to the mill — быстро, " + longText;
    full.status = TaskData::TaskStatus::complited;
    full.type = TaskData::TaskType::in_do_tasks;
    full.from = "";
    full.items =
        ItemList{item("Salt", "Port"), std::nullopt, item(std::nullopt, "Пристань"), item("Rope", longText)};
    full.not_spawn = true;
    full.tasks_left = 3;
    full.parent_city = "Hill";
    full.parent_task = "Feast";
    full.revard = -5;
    full.reward_items = ItemList{};
    const TaskData bare;
    const std::vector<AnyList> lists = {
        ItemList{},
        ItemList{item("Salt", "Port")},
        ItemList{std::nullopt, item("sixteen bytes ok", "seventeen bytes x"), std::nullopt},
        TaskDataList{},
        TaskDataList{full, std::nullopt, bare, full},
        TaskDataList(40, full),
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        const auto decoded = ListFileDecoder::decode(ListFileEncoder::encode(lists[i]));
        ASSERT_TRUE(std::holds_alternative<AnyList>(decoded)) << std::get<ListFault>(decoded).fault;
        EXPECT_EQ(std::get<AnyList>(decoded), lists[i]);
    }
}

// Another writer may order a class's members otherwise, or add members the game does not read.
TEST(ListFileWriters, MembersInAnyOrderAndOthersTheGameDoesNotReadAreRead) {
    const TaskDataList tasks{[] {
        TaskData task;
        task.task_name = "Haul";
        task.items = ItemList{item("Salt", "Port"), item("Rope", std::nullopt)};
        return task;
    }()};
    struct Extra {
        const char* name;
        MemberType type;
        GraphValue value;
    };
    const Extra extras[] = {
        {"none", {}, {}},
        {"a bare int", MemberType{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}, GraphValue::int32(12)},
        {"a string", MemberType{BinaryType::String, PrimitiveType::Null, {}, 0}, {}},
        {"a null", MemberType{}, GraphValue::null()},
        // The object it refers to is read and not loaded.
        {"a reference to an object", MemberType{}, {}},
    };
    for (const Extra& extra : extras) {
        SCOPED_TRACE(extra.name);
        ObjectGraph graph = ListFileEncoder::toGraph(tasks);
        // A status written as an object of its own, for the items to refer to.
        std::uint32_t status = 0;
        for (std::uint32_t i = 0; i < graph.layouts().size(); ++i) {
            if (graph.layout(i).name == "TaskData+TaskStatus") {
                status = graph.addClass(i, {GraphValue::int32(1)});
            }
        }
        std::optional<std::uint32_t> itemLayout;
        for (std::uint32_t i = 0; i < graph.objects().size(); ++i) {
            const ClassObject* cls = graph.object(i).asClass();
            if (cls == nullptr || graph.layout(cls->layout).name != "Item") {
                continue;
            }
            itemLayout = cls->layout;
            // The members reversed, and the extra one in the middle.
            std::vector<GraphValue> members(graph.members(*cls).begin(), graph.members(*cls).end());
            std::reverse(members.begin(), members.end());
            if (std::string_view(extra.name) != "none") {
                const GraphValue value = std::string_view(extra.name) == "a string" ? graph.addString("spare")
                                         : std::string_view(extra.name) == "a reference to an object"
                                             ? GraphValue::object(status)
                                             : extra.value;
                members.insert(members.begin() + 3, value);
            }
            ClassObject moved = graph.reserveUnsetMembers(cls->layout, members.size());
            std::copy(members.begin(), members.end(), graph.members(moved).begin());
            graph.object(i).body = moved;
        }
        ASSERT_TRUE(itemLayout.has_value());
        ClassLayout& layout = graph.layout(*itemLayout);
        std::reverse(layout.memberNames.begin(), layout.memberNames.end());
        std::reverse(layout.memberTypes.begin(), layout.memberTypes.end());
        if (std::string_view(extra.name) != "none") {
            layout.memberNames.insert(layout.memberNames.begin() + 3, "spare");
            layout.memberTypes.insert(layout.memberTypes.begin() + 3, extra.type);
        }
        const std::string bytes = GraphWriter::write(graph);
        const auto decoded = ListFileDecoder::decode(bytes);
        ASSERT_TRUE(std::holds_alternative<AnyList>(decoded)) << std::get<ListFault>(decoded).fault;
        EXPECT_EQ(std::get<AnyList>(decoded), AnyList(tasks));
    }
}

// An item whose own string takes the item's id is refused: an id is used once.
TEST(ListFileWriters, AStringThatTakesItsItemsIdIsRefused) {
    std::string bytes = ListFileEncoder::encode(ItemList{item("Salt", "Port"), item("Rope", "Hill")});
    // The second item names the first one's layout (its record takes nine bytes), and the string
    // record of its name follows: its tag, its id, its length, "Rope".
    const std::size_t name = bytes.find("Rope") - 6;
    const std::size_t record = name - 9;
    ASSERT_EQ(bytes[record], 0x01);
    ASSERT_EQ(bytes[name], 0x06);
    std::copy_n(bytes.begin() + record + 1, 4, bytes.begin() + name + 1);
    EXPECT_TRUE(std::holds_alternative<ListFault>(ListFileDecoder::decode(bytes)));
}

} // namespace
} // namespace toad
