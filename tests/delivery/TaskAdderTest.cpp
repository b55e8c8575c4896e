/*
 * Checks how a TaskAdder puts tasks and their items into a city's saved lists: when asked, as a
 * pool that refills itself, and as a story task offered once. Each test loads a small scene, runs
 * a step and then judges by the files, reading items back from "Da" and tasks from "Da_tasks".
 * Files and settings stay with the TestEngine across loads, so loading the scene again within a
 * test plays a later visit to the city.
 */
#include "delivery/TaskAdder.h"
#include "delivery/City.h"
#include "delivery/ItemsListUtility.h"
#include "platform/settings/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// Da keeps a jug; the adder brings a delivery of two spice jars to Far and a parent task that
// spawns nothing.
constexpr const char* kScene = R"({"objects": [
  {"id": "Da", "components": [{"type": "City", "fields": {
    "default_items": [{"name": "Jug", "weight": 10, "img_name": "jug"}]}}]},
  {"id": "adder", "components": [{"type": "TaskAdder", "fields": {"city": "@Da/City", "tasks": [
    {"task_name": "Spices", "from": "Da", "target": "Far", "revard": 60,
     "items": [{"name": "Spice jar", "weight": 4}, {"name": "Spice jar", "weight": 4}]},
    {"task_name": "Help", "type": "do_tasks", "not_spawn": true, "from": "Da", "target": "Da",
     "tasks_left": 2, "items": [{"name": "Nothing", "weight": 1}]}]}}]}]})";

// The "Help" task shows the two halves apart: it must appear among the tasks, while its item
// "Nothing" must not reach the city because of not_spawn.
TEST(TaskAdder, AddsTheTasksAndTheItemsOfThoseThatSpawnThemAndSavesTheCityEachTime) {
    TestEngine t;
    t.load(kScene, "Map");
    t.step();
    auto& adder = t.component<TaskAdder>("adder");
    adder.addTasks();

    const DataFolder& folder = t.engine().dataFolder();
    ItemList items = ItemsListUtility::loadList(folder, t.engine().log(), "Da").list;
    // The city's own jug and two spice jars make 3.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->name, "Jug");
    // The scene gives these jars only a name and a weight. The mark, both cities and the task name
    // are filled in from the task that brings them.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(items[i]->name, "Spice jar");
        EXPECT_TRUE(items[i]->is_in_task);
        EXPECT_EQ(items[i]->from, "Da");
        EXPECT_EQ(items[i]->target, "Far");
        EXPECT_EQ(items[i]->task_name, "Spices");
    }
    TaskDataList tasks = ItemsListUtility::loadTaskList(folder, t.engine().log(), "Da_tasks").list;
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->task_name, "Spices");
    EXPECT_TRUE((*tasks[0]->items)[0]->is_in_task); // the task's own items are marked as well
    EXPECT_EQ(tasks[1]->type, TaskData::TaskType::do_tasks);

    // Nothing stops a second call: everything comes twice.
    adder.addTasks();
    // The second call adds two more jars to the 3 items and two more tasks to the 2, which gives 5
    // and 4.
    EXPECT_EQ(ItemsListUtility::loadList(folder, t.engine().log(), "Da").list.size(), 5u);
    EXPECT_EQ(ItemsListUtility::loadTaskList(folder, t.engine().log(), "Da_tasks").list.size(), 4u);
}

// Da starts with one task of its own; its pool holds two.
std::string poolScene(bool pool) {
    // The flag is spliced between two raw strings, and the first is made a std::string because two
    // literals cannot be joined with +. Nothing else differs between the two scenes.
    return std::string(R"({"objects": [
  {"id": "Da", "components": [{"type": "City", "fields": {"default_tasks": [
    {"task_name": "Own", "from": "Da", "target": "Far", "items": [{"name": "Jug", "weight": 10}]}]}}]},
  {"id": "adder", "components": [{"type": "TaskAdder", "fields": {"city": "@Da/City", "pool": )") +
           (pool ? "true" : "false") + R"(, "tasks": [
    {"task_name": "Melons", "from": "Da", "target": "Far", "items": [{"name": "Melon", "weight": 8}]},
    {"task_name": "Tea", "from": "Da", "target": "Far", "items": [{"name": "Tea box", "weight": 7}]}]}}]}]})";
}

// Gives the names in file order. A null entry shows as "<null>" and a task without a name as an
// empty string, so neither drops out of a comparison unseen.
std::vector<std::string> taskNames(TestEngine& t) {
    std::vector<std::string> names;
    for (const auto& task :
         ItemsListUtility::loadTaskList(t.engine().dataFolder(), t.engine().log(), "Da_tasks").list) {
        names.push_back(task ? task->task_name.value_or("") : "<null>");
    }
    return names;
}

// Stands in for finishing a task by erasing every task of that name from the file. The task's
// items stay in the city's item list, and the tests load the scene again afterwards to see the
// effect.
void completeOnDisk(TestEngine& t, const std::string& name) {
    const DataFolder& folder = t.engine().dataFolder();
    TaskDataList tasks = ItemsListUtility::loadTaskList(folder, t.engine().log(), "Da_tasks").list;
    // Null entries are kept, as the condition tests the optional before it reads the name.
    std::erase_if(tasks,
                  [&](const std::optional<TaskData>& task) { return task && task->task_name == name; });
    ItemsListUtility::saveListObj(folder, t.engine().log(), tasks, "Da_tasks");
}

TEST(TaskAdder, APoolKeepsTwoTasksOpenInTheCurrentCityAndHandsBackOneThatWasDone) {
    TestEngine t;
    // The player is elsewhere, so "Own" comes from the city's defaults and the pool must add
    // nothing.
    t.settings().setString("CurrentCity", "Zing");
    t.load(poolScene(true), "Map");
    t.step();
    EXPECT_EQ(taskNames(t), std::vector<std::string>{"Own"}) << "only where the player is";

    t.settings().setString("CurrentCity", "Da");
    t.load(poolScene(true), "Map");
    t.step();
    // One task is open and the pool fills up to two, so it takes "Melons", the first in its list,
    // and leaves "Tea".
    EXPECT_EQ(taskNames(t), (std::vector<std::string>{"Own", "Melons"}));
    const ItemList items = ItemsListUtility::loadList(t.engine().dataFolder(), t.engine().log(), "Da").list;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->task_name, "Melons") << "its items come as the defaults' do";
    t.load(poolScene(true), "Map");
    t.step();
    EXPECT_EQ(taskNames(t).size(), 2u) << "two are enough";

    // Both open tasks go, which leaves an empty but existing list. "Own" does not return from the
    // defaults, and the pool fills both places in its own order.
    completeOnDisk(t, "Own");
    completeOnDisk(t, "Melons");
    t.load(poolScene(true), "Map");
    t.step();
    EXPECT_EQ(taskNames(t), (std::vector<std::string>{"Melons", "Tea"})) << "a task done may come again";

    // One task remains, which a pool would top up to two. The same scene with the flag off must
    // leave it at one.
    completeOnDisk(t, "Tea");
    t.load(poolScene(false), "Map");
    t.step();
    EXPECT_EQ(taskNames(t), std::vector<std::string>{"Melons"})
        << "an adder that is no pool waits to be asked";
}

// The story's last task is offered once, and takes the crown that was paid into the city earlier
// instead of putting a second one beside it.
TEST(TaskAdder, AStoryTaskComesOnceAndClaimsTheCitysOwnItem) {
    TestEngine t;
    const std::string scene = R"({"objects": [
  {"id": "Da", "components": [{"type": "City", "fields": {"default_items": [
    {"name": "Crown", "weight": 1}, {"name": "Jug", "weight": 10}]}}]},
  {"id": "adder", "components": [{"type": "TaskAdder", "fields": {"city": "@Da/City",
    "once_key": "Crown_offered", "claim_items": true, "tasks": [
    {"task_name": "Crown", "from": "Da", "target": "Da", "items": [{"name": "Crown", "weight": 1},
     {"name": "Jug", "weight": 10}, {"name": "Jug", "weight": 10}]}]}}]}]})";
    // The second visit loads the scene and asks again, so only the stored once_key can keep the
    // task from coming twice.
    for (int visit = 0; visit < 2; ++visit) {
        t.load(scene, "Map");
        t.step();
        t.component<TaskAdder>("adder").addTasks();
    }
    EXPECT_EQ(taskNames(t), std::vector<std::string>{"Crown"});
    EXPECT_EQ(t.settings().getInt("Crown_offered"), 1);
    const ItemList items = ItemsListUtility::loadList(t.engine().dataFolder(), t.engine().log(), "Da").list;
    // The city has a crown and one jug, the task wants a crown and two jugs. Without claiming
    // there would be 2 + 3 = 5 items; with two of them claimed, only the second jug is new.
    ASSERT_EQ(items.size(), 3u) << "the crown and the jug claimed, one more jug spawned";
    for (const auto& item : items) {
        // Claimed items must carry the mark and the task name just as the spawned one does.
        EXPECT_TRUE(item->is_in_task) << *item->name;
        EXPECT_EQ(item->task_name, "Crown");
    }
}

} // namespace
} // namespace toad
