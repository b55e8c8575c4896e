#include "delivery/TaskAdder.h"
#include "delivery/City.h"
#include "delivery/ItemsListUtility.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// Home keeps a jug; the adder brings a delivery of two spice jars to Far and a parent task that
// spawns nothing.
constexpr const char* kScene = R"({"objects": [
  {"id": "Home", "components": [{"type": "City", "fields": {
    "default_items": [{"name": "Jug", "weight": 10, "img_name": "jug"}]}}]},
  {"id": "adder", "components": [{"type": "TaskAdder", "fields": {"city": "@Home/City", "tasks": [
    {"task_name": "Spices", "from": "Home", "target": "Far", "revard": 60,
     "items": [{"name": "Spice jar", "weight": 4}, {"name": "Spice jar", "weight": 4}]},
    {"task_name": "Help", "type": "do_tasks", "not_spawn": true, "from": "Home", "target": "Home",
     "tasks_left": 2, "items": [{"name": "Nothing", "weight": 1}]}]}}]}]})";

TEST(TaskAdder, AddsTheTasksAndTheItemsOfThoseThatSpawnThemAndSavesTheCityEachTime) {
    TestEngine t;
    t.load(kScene, "Map");
    t.step();
    auto& adder = t.component<TaskAdder>("adder");
    adder.addTasks();

    const DataFolder& folder = t.engine().dataFolder();
    ItemList items = ItemsListUtility::loadList(folder, t.engine().log(), "Home").list;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->name, "Jug");
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(items[i]->name, "Spice jar");
        EXPECT_TRUE(items[i]->is_in_task);
        EXPECT_EQ(items[i]->from, "Home");
        EXPECT_EQ(items[i]->target, "Far");
        EXPECT_EQ(items[i]->task_name, "Spices");
    }
    TaskDataList tasks = ItemsListUtility::loadTaskList(folder, t.engine().log(), "Home_tasks").list;
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->task_name, "Spices");
    EXPECT_TRUE((*tasks[0]->items)[0]->is_in_task); // the task's own items are marked as well
    EXPECT_EQ(tasks[1]->type, TaskData::TaskType::do_tasks);

    // Nothing stops a second call: everything comes twice.
    adder.addTasks();
    EXPECT_EQ(ItemsListUtility::loadList(folder, t.engine().log(), "Home").list.size(), 5u);
    EXPECT_EQ(ItemsListUtility::loadTaskList(folder, t.engine().log(), "Home_tasks").list.size(), 4u);
}

} // namespace
} // namespace toad
