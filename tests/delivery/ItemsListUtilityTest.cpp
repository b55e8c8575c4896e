/*
 * Checks the saving and loading of item and task lists by name, the weight total, and the
 * comparison and defaults of the records. The fixture points a DataFolder at a temporary folder
 * and collects what the log receives, so that a test can check three results of one call together:
 * the returned status, the exact log lines and the files on the disk. A load ends as Loaded,
 * NoFile or Refused, and the tests keep these apart because an empty list is a valid result.
 */
#include "delivery/ItemsListUtility.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/platform/lists/FixtureFiles.h"
#include "tests/support/Cargo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace toad {
namespace {

using testing::cargo;

// Members are built in the order they are declared: temp has to come before folder, which is
// opened on its path.
class ItemsListUtilityTest : public ::testing::Test {
  protected:
    // The sink keeps each line with its level and captures this, so lines has to live as long as
    // the log is written to.
    ItemsListUtilityTest() : folder(temp.path()) {
        log.setSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
    }

    // Builds the path as text in the form the log lines use, for exact comparison.
    std::string path(std::string_view name) const {
        return temp.path().string() + "/" + std::string(name) + ".save";
    }
    // Keeps the order in which the lines came, which the tests for exact output rely on.
    std::vector<std::string> linesAt(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& [at, line] : lines) {
            if (at == level) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Counts whatever lies in the folder and not just .save files, so a leftover temporary file
    // would show as well.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp.path()), {}));
    }

    testing::TempFolder temp;
    DataFolder folder;
    Log log;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

// The null entry in the middle must survive as a null in its place instead of being dropped.
TEST_F(ItemsListUtilityTest, SavesAndLoadsAListWritingTheExactLogLines) {
    const ItemList items = {cargo("Rope", 3), std::nullopt, cargo("Salt", 5)};
    ASSERT_TRUE(ItemsListUtility::saveListObj(folder, log, items, "Da"));
    const ListLoad<ItemList> load = ItemsListUtility::loadList(folder, log, "Da");
    ASSERT_TRUE(load.loaded());
    EXPECT_EQ(load.list, items);
    EXPECT_EQ(linesAt(LogLevel::Info), (std::vector<std::string>{"List saved! (" + path("Da") + ")",
                                                                 "List Loaded (" + path("Da") + ")"}));
}

// Loaded with no entries must stay distinct from NoFile: a city takes its defaults when there is
// no file, but not when its list is empty.
TEST_F(ItemsListUtilityTest, AnEmptyListLoadsAsAnEmptyList) {
    ASSERT_TRUE(ItemsListUtility::saveListObj(folder, log, ItemList{}, "ZhabkaItems"));
    const ListLoad<ItemList> load = ItemsListUtility::loadList(folder, log, "ZhabkaItems");
    EXPECT_EQ(load.status, ListLoadStatus::Loaded);
    EXPECT_TRUE(load.list.empty());
}

// The line gives the bare list name here, where the lines for a save or a load give the path.
TEST_F(ItemsListUtilityTest, AMissingFileGivesNothingAndCreatesNoFile) {
    const ListLoad<AnyList> load = ItemsListUtility::loadObj(folder, log, "Nowhere");
    EXPECT_EQ(load.status, ListLoadStatus::NoFile);
    EXPECT_EQ(linesAt(LogLevel::Info), std::vector<std::string>{"No list saved! (Nowhere)"});
    EXPECT_EQ(filesInFolder(), 0u);
}

// Values differ from the defaults, since a field lost on the way would otherwise come back as its
// default and go unnoticed. The second task covers the opposite case, where absent strings and
// lists must not turn into empty ones.
TEST_F(ItemsListUtilityTest, ATaskKeepsEveryFieldAndBothListsThroughSaveAndLoad) {
    TaskData task;
    task.task_name = "Fix the roof";
    task.task_description = "Bring nails to the forge";
    task.status = TaskData::TaskStatus::complited;
    task.type = TaskData::TaskType::in_do_tasks;
    task.from = "Mill";
    task.target = "Forge";
    task.items = ItemList{cargo("Nails", 2), cargo("Rope", 3)};
    task.not_spawn = true;
    task.tasks_left = 4;
    task.parent_city = "Mill";
    task.parent_task = "Help the city";
    task.revard = 75;
    task.reward_items = ItemList{cargo("Coin", 1)};
    TaskData bare; // nothing set: absent strings and lists
    const TaskDataList tasks = {task, bare};
    ASSERT_TRUE(ItemsListUtility::saveListObj(folder, log, tasks, "Mill_tasks"));
    const ListLoad<TaskDataList> load = ItemsListUtility::loadTaskList(folder, log, "Mill_tasks");
    ASSERT_TRUE(load.loaded());
    EXPECT_EQ(load.list, tasks);
}

TEST_F(ItemsListUtilityTest, SaveListKeepsTheOrderOfTheRows) {
    const Item rope = cargo("Rope", 3);
    const Item salt = cargo("Salt", 5);
    // The same pointer stands here twice, and each row becomes an entry of its own.
    const std::vector<const Item*> rows = {&salt, &rope, &salt};
    ASSERT_TRUE(ItemsListUtility::saveList(folder, log, rows, "ZhabkaItems"));
    EXPECT_EQ(ItemsListUtility::loadList(folder, log, "ZhabkaItems").list, (ItemList{salt, rope, salt}));
}

// Both files are well formed, so the refusal comes from the kind of record alone. The error lines
// follow the order of the two loads.
TEST_F(ItemsListUtilityTest, TheOtherKindOfListIsATypeError) {
    ASSERT_TRUE(ItemsListUtility::saveListObj(folder, log, TaskDataList{TaskData{}}, "Da_tasks"));
    ASSERT_TRUE(ItemsListUtility::saveListObj(folder, log, ItemList{cargo("Rope", 3)}, "Da"));
    const ListLoad<ItemList> items = ItemsListUtility::loadList(folder, log, "Da_tasks");
    const ListLoad<TaskDataList> tasks = ItemsListUtility::loadTaskList(folder, log, "Da");
    EXPECT_EQ(items.status, ListLoadStatus::Refused);
    EXPECT_EQ(tasks.status, ListLoadStatus::Refused);
    EXPECT_EQ(
        linesAt(LogLevel::Error),
        (std::vector<std::string>{
            path("Da_tasks") + ": refused list file: holds a List<TaskData> where a List<Item> is expected",
            path("Da") + ": refused list file: holds a List<Item> where a List<TaskData> is expected"}));
}

// The utility only reports the damage. Moving the file aside is done when a city loads, so here
// the bytes must still be in place under the same name.
TEST_F(ItemsListUtilityTest, ADamagedFileIsRefusedLoudlyAndLeftAsItWas) {
    const std::string damaged = testing::nrbfFixture("bad/truncated.save");
    std::string error;
    // Written past the list encoder, which could not produce a truncated file.
    ASSERT_TRUE(writeFileAtomically(folder.pathOf("Da.save"), damaged, error)) << error;
    const ListLoad<AnyList> load = ItemsListUtility::loadObj(folder, log, "Da");
    EXPECT_EQ(load.status, ListLoadStatus::Refused);
    const std::string expected =
        path("Da") + ": refused list file: file ends inside a string of 13 bytes at byte 938";
    EXPECT_EQ(load.error, expected);
    EXPECT_EQ(linesAt(LogLevel::Error), std::vector<std::string>{expected});
    EXPECT_TRUE(linesAt(LogLevel::Info).empty());
    EXPECT_EQ(testing::fixtureBytes(folder.pathOf("Da.save")), damaged);
}

// Names that could leave the data folder, and the empty one, which would be the hidden ".save".
TEST_F(ItemsListUtilityTest, RefusesNamesThatCouldLeaveTheDataFolderOrNameNoList) {
    // The length of 4 is needed for the name with a zero byte: without it the string would end at
    // the zero and become "Da", a valid name.
    const std::vector<std::string> names = {"../Da", "cities/Da", "cities\\Da", "..", std::string("Da\0x", 4),
                                            ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_FALSE(ItemsListUtility::saveListObj(folder, log, ItemList{}, name));
        EXPECT_EQ(ItemsListUtility::loadObj(folder, log, name).status, ListLoadStatus::Refused);
        // One line for the refused save and one for the refused load.
        EXPECT_EQ(linesAt(LogLevel::Error).size(), 2u);
    }
    EXPECT_EQ(filesInFolder(), 0u);
    // "../Da" would land beside the temporary folder, where the count above cannot see it.
    EXPECT_FALSE(std::filesystem::exists(temp.path().parent_path() / "Da.save"));
}

// The game's folder writes on the writer's thread and says the failure once the write is tried; a
// folder on its own (the tools') refuses at once. Neither says the list was saved.
TEST_F(ItemsListUtilityTest, AFailedSaveIsReportedAndNotLoggedAsSaved) {
    // The folder "gone" is never created, so the write has nowhere to go.
    const std::string file = (temp.path() / "gone/Da.save").string();
    for (const bool inTheBackground : {true, false}) {
        SCOPED_TRACE(inTheBackground ? "in the background" : "at once");
        lines.clear();
        DataFolder missing(temp.path() / "gone");
        if (inTheBackground) {
            missing.startBackgroundWrites();
        }
        EXPECT_EQ(ItemsListUtility::saveListObj(missing, log, ItemList{}, "Da"), inTheBackground)
            << "in the background a save is only queued";
        if (inTheBackground) {
            // Waits for the queued write and passes its failure to the log, so it has to run
            // before the lines are counted.
            missing.finishWrites(log);
            missing.stopBackgroundWrites();
        }
        ASSERT_EQ(linesAt(LogLevel::Error).size(), 1u);
        EXPECT_NE(linesAt(LogLevel::Error)[0].find(file), std::string::npos) << linesAt(LogLevel::Error)[0];
        // The text after << is built only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(linesAt(LogLevel::Info).empty()) << linesAt(LogLevel::Info).front();
    }
}

// The null entry counts as nothing: 3 + 5 + 12 = 20. The last case shows where the limit is
// applied: kMax + kMax + kMin is kMax - 1 in a wider type, while a limit after each addition would
// stop at kMax and then give -1.
TEST(ItemsListUtility, CalcTotalWeightSumsInListOrderAndStopsAtTheEdgesOfTheIntRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(ItemsListUtility::calcTotalWeight({}), 0);
    EXPECT_EQ(ItemsListUtility::calcTotalWeight({cargo("a", 3), cargo("b", 5), std::nullopt, cargo("c", 12)}),
              20);
    EXPECT_EQ(ItemsListUtility::calcTotalWeight({cargo("a", kMax), cargo("b", kMax)}), kMax);
    EXPECT_EQ(ItemsListUtility::calcTotalWeight({cargo("a", kMin), cargo("b", -1)}), kMin);
    EXPECT_EQ(ItemsListUtility::calcTotalWeight({cargo("a", kMax), cargo("b", kMax), cargo("c", kMin)}),
              kMax - 1)
        << "the sum saturates once, at the end";
}

// The image, the task mark and the task name are left out of the comparison, so a task's item
// equals a plain one with the same four fields. Case matters in names, an absent destination
// differs from a set one, and two absent names are equal.
TEST(Item, IsEqualComparesNameWeightOriginAndDestinationOnly) {
    Item base = cargo("Salt", 5);
    base.from = "Harbor";
    base.target = "Mill";
    const auto changed = [&](auto change) {
        Item other = base;
        change(other);
        return other;
    };
    EXPECT_TRUE(Item::isEqual(base, changed([](Item& i) {
                                  i.img_name = "salt.png";
                                  i.is_in_task = true;
                                  i.task_name = "Bring salt";
                              })));
    EXPECT_FALSE(Item::isEqual(base, changed([](Item& i) { i.weight = 6; })));
    EXPECT_FALSE(Item::isEqual(base, changed([](Item& i) { i.from = ""; })));
    EXPECT_FALSE(Item::isEqual(base, changed([](Item& i) { i.target = std::nullopt; })));
    EXPECT_FALSE(Item::isEqual(base, changed([](Item& i) { i.name = "salt"; })));
    Item absent = base;
    absent.name = std::nullopt;
    EXPECT_TRUE(Item::isEqual(absent, absent));
}

// An unset string is absent rather than empty, except for the item's name, which has a default
// text.
TEST(Item, StartsWithTheRecordDefaults) {
    const Item item;
    EXPECT_EQ(item.name, "Default name");
    EXPECT_EQ(item.weight, 10);
    EXPECT_FALSE(item.img_name || item.from || item.target || item.task_name || item.is_in_task);
    const TaskData task;
    EXPECT_FALSE(task.task_name || task.items || task.reward_items || task.not_spawn);
    EXPECT_EQ(task.type, TaskData::TaskType::delivery);
    EXPECT_EQ(task.status, TaskData::TaskStatus::active);
}

} // namespace
} // namespace toad
