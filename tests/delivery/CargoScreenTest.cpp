// The cargo screen as the player uses it: loading within the toad's limit, unloading, and the
// deliveries that strike items from tasks, complete them and count down their parents. Every case
// loads the real "Cargo" scene over list files prepared in the test's own data folder.

#include "delivery/CarryItem.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/WeightList.h"
#include "interface/Popup.h"
#include "platform/core/Scene.h"
#include "platform/log/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRect.h"
#include "state/SettingsKeys.h"
#include "tests/support/Cargo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace toad {
namespace {

using testing::describedCargo;
using testing::task;
using testing::taskCargo;
using testing::TestEngine;

// The link to the parent is just these two strings, so they must equal the issuing city and the
// name given to the parent for the count-down to find it.
TaskData subTask(TaskData t, std::string parentCity, std::string parentTask) {
    t.type = TaskData::TaskType::in_do_tasks;
    t.parent_city = std::move(parentCity);
    t.parent_task = std::move(parentTask);
    return t;
}

// The parent wants no items of its own, so deliveries reach it through its sub-tasks alone: with
// `left` at 1, one finished sub-task completes it. `from` serves as both its source and its
// target.
TaskData parentTask(std::string name, std::string from, int left, int reward, ItemList rewards = {}) {
    TaskData t = task(std::move(name), from, from, {}, reward, std::move(rewards));
    t.type = TaskData::TaskType::do_tasks;
    t.not_spawn = true;
    t.tasks_left = left;
    return t;
}

// Keeps order and duplicates. A null entry becomes "<null>" and an item without a name an empty
// string, so a bad list shows up as a failed comparison and not as a crash.
std::vector<std::string> namesOf(const ItemList& items) {
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item ? item->name.value_or("") : "<null>");
    }
    return names;
}

// Cases write their list files first, open the scene over them, tap, and then read the files back.
// items() and tasks() load through ItemsListUtility and not from the screen's own lists, so what
// the player sees and what is stored can be checked apart.
class CargoScreen : public ::testing::Test {
  protected:
    // A failed ASSERT leaves just the helper it stands in, here and in tap(): the case that called
    // it runs on, so its later failures may follow from this one.
    void save(const std::string& name, const ItemList& items) {
        ASSERT_TRUE(ItemsListUtility::saveListObj(t->engine().dataFolder(), t->engine().log(), items, name));
    }
    // Callers spell out ItemList or TaskDataList even for an empty list, because bare braces would
    // fit both overloads.
    void save(const std::string& name, const TaskDataList& tasks) {
        ASSERT_TRUE(ItemsListUtility::saveListObj(t->engine().dataFolder(), t->engine().log(), tasks, name));
    }
    ItemList items(const std::string& name) {
        return ItemsListUtility::loadList(t->engine().dataFolder(), t->engine().log(), name).list;
    }
    TaskDataList tasks(const std::string& name) {
        return ItemsListUtility::loadTaskList(t->engine().dataFolder(), t->engine().log(), name).list;
    }

    // Opens the screen in `city` with a toad that carries `limit` kg.
    void open(const std::string& city, int limit) {
        // City and limit are stored before the scene loads, so that its first frame already finds
        // them. The step at the end runs one frame, and it is in a frame that the screen stores
        // the cargo weight.
        keys::currentCity.set(t->settings(), city);
        keys::maxWeight.set(t->settings(), limit);
        t->settings().setInt("tutorial_cargo", 1); // a player past the screen's hint, which takes the pointer
        t->loadScene("Cargo");
        t->step();
    }
    WeightList& screen() { return t->component<WeightList>("screen"); }
    // Taps a row's control by the name automation knows it by, as the input file does.
    void tap(const std::string& control) {
        // A control is named "Load:" for a row of the city or "Unload:" for one of the cargo, then
        // the item's stored name, "#" and the row's present index from 0. "Load:Jar 3#3" is thus
        // the fourth row of the city, and an index drops when a row above leaves.
        Object* row = t->scene().findByName(control);
        ASSERT_NE(row, nullptr) << "no control " << control;
        row->getComponent<Button>()->tap();
        t->step();
    }
    std::string popupTitle() { return t->component<Label>("popupTitle").text; }
    std::string popupText() { return t->component<Label>("popupDescription").text; }
    Popup& popup() { return t->component<Popup>("popup"); }
    // A message waiting behind the shown one takes its place after this, which is how a case reads
    // the second message of a single delivery.
    void confirmPopup() {
        t->component<Button>("PopupOkButton").tap();
        t->step();
    }
    int coins() { return keys::coins(0).get(t->settings()); }

    // A fresh game with an empty data folder, for each case of a table.
    void restart() { t = std::make_unique<TestEngine>(); }

    // googletest builds a new fixture for each TEST_F, so cases share no engine. Within a case,
    // restart() destroys the old engine, and references taken earlier from screen(), popup() or
    // component() must not be used after it.
    std::unique_ptr<TestEngine> t = std::make_unique<TestEngine>();
};

// The 20 and 50 kg aboard leave 30 of the limit of 100. A chest of 30 makes exactly 100 and loads;
// one of 31 would make 101, so it stays in the city and a popup says why.
TEST_F(CargoScreen, LoadsUpToExactlyTheLimitAndRefusesAKiloMore) {
    struct Case {
        int itemWeight;
        bool loads;
    };
    // The passes share one engine: save() writes both lists anew each time, and the refusal, which
    // leaves a popup open, comes last.
    for (const Case c : {Case{30, true}, Case{31, false}}) {
        SCOPED_TRACE(c.itemWeight);
        save("ZhabkaItems", ItemList{describedCargo("Drum", 20), describedCargo("Telescope", 50)});
        save("Da", ItemList{describedCargo("Chest", c.itemWeight)});
        open("Da", 100);
        tap("Load:Chest#0");
        EXPECT_EQ(screen().list_first.size(), c.loads ? 3u : 2u);
        EXPECT_EQ(namesOf(items("Da")).size(), c.loads ? 0u : 1u);
        EXPECT_EQ(popup().isDisplaying(), !c.loads);
        if (!c.loads) {
            EXPECT_EQ(popupTitle(), "Not enough place in your inventory :(");
            EXPECT_EQ(popupText(), "You can upgrade your toad or use another with more place in inventory");
        } else {
            EXPECT_EQ(namesOf(items("ZhabkaItems")),
                      (std::vector<std::string>{"Drum", "Telescope", "Chest"}));
        }
    }
}

// Both rows are moved directly, because tap() runs a frame after each move and would let the
// weight be counted again in between. The melon's 8 kg fit into 10, but the jug would make 18, so
// the second move must already count the first.
TEST_F(CargoScreen, TwoLoadsInOneFrameCannotPassTheLimitTogether) {
    save("ZhabkaItems", ItemList{});
    save("Da", ItemList{describedCargo("Melon", 8), describedCargo("Clay jug", 10)});
    open("Da", 10);
    t->scene().findByName("Load:Melon#0")->getComponent<CarryItem>()->moveToFirst();
    // The jug began as row 1. Its name ends in #0 here because the rows are renumbered as soon as
    // the melon leaves, within the same frame.
    t->scene().findByName("Load:Clay jug#0")->getComponent<CarryItem>()->moveToFirst();
    EXPECT_EQ(namesOf(items("ZhabkaItems")), std::vector<std::string>{"Melon"});
}

TEST_F(CargoScreen, TheWeightTurnsBadOnlyAboveTheLimit) {
    struct Case {
        int limit;
        bool bad;
    };
    // 25 kg aboard: a toad of 25 carries it; one of 24, chosen after loading, does not.
    for (const Case c : {Case{25, false}, Case{24, true}}) {
        SCOPED_TRACE(c.limit);
        save("ZhabkaItems", ItemList{describedCargo("Drum", 20), taskCargo("Cactus water", 5, "Da", "Lork")});
        open("Qrerton", c.limit);
        const Label& weight = t->component<Label>("cargoWeight");
        EXPECT_EQ(weight.text, "25 / " + std::to_string(c.limit) + " kg");
        // The colour is compared with the screen's own two fields, so the case holds whatever
        // colours the scene gives them.
        EXPECT_EQ(weight.color, c.bad ? screen().color_bad : screen().color_ok);
    }
}

// Weights come from files, so an int of any size may turn up. Two crates of kMax would overflow a
// plain sum, which must stop at 2147483647 instead, and 1 + kMax must not wrap into a negative
// number that seems to fit under 25. The last row, 5 + 20 = 25, shows that an ordinary load up to
// the limit still works.
TEST_F(CargoScreen, StoredWeightsAtTheEdgesOfTheIntRangeNeitherWrapTheSumNorPassTheLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::vector<int> aboard;
        int loaded;
        std::string shown; // before the load
        bool loads;
    };
    const Case cases[] = {
        {{kMax, kMax}, 1, "2147483647 / 25 kg", false},
        {{1}, kMax, "1 / 25 kg", false},
        {{5}, 20, "5 / 25 kg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + " + " + std::to_string(c.loaded));
        restart();
        ItemList aboard;
        for (int weight : c.aboard) {
            aboard.push_back(describedCargo("Crate", weight));
        }
        save("ZhabkaItems", aboard);
        save("Da", ItemList{describedCargo("Chest", c.loaded)});
        open("Da", 25);
        EXPECT_EQ(t->component<Label>("cargoWeight").text, c.shown);
        // The settings must hold the same sum as the screen, including the one held at the top of
        // the range.
        EXPECT_EQ(keys::currentWeight.get(t->settings()), screen().cur_weight_first);
        tap("Load:Chest#0");
        EXPECT_EQ(namesOf(items("ZhabkaItems")).size(), c.aboard.size() + (c.loads ? 1 : 0));
        EXPECT_EQ(popup().isDisplaying(), !c.loads);
    }
}

TEST_F(CargoScreen, RowsStandOneUnderAnotherAndThePanelHoldsThemAll) {
    save("ZhabkaItems",
         ItemList{describedCargo("Melon", 8), describedCargo("Tea box", 7), describedCargo("Drum", 20)});
    open("Da", 50);
    ASSERT_EQ(screen().list_first.size(), 3u);
    // Each row's x is half its width, and y falls by 110 a row: 0, -110, -220. Three rows
    // therefore need a content height of 330.
    for (std::size_t i = 0; i < 3; ++i) {
        const Object& row = *screen().list_first[i];
        const float width = row.getComponent<UIRect>()->sizeDelta.x;
        EXPECT_EQ(row.localPosition().xy(), Vec2(width / 2, -110.0f * static_cast<float>(i)));
    }
    EXPECT_EQ(t->component<UIRect>("cargoContent").sizeDelta, Vec2(0, 330));
    // No list was saved for Da, so the city's panel has no rows and its content has no height.
    EXPECT_EQ(t->component<UIRect>("cityContent").sizeDelta, Vec2(0, 0));
    EXPECT_EQ(t->object("cargoContent").children().size(), 3u);
}

TEST_F(CargoScreen, TheCargoWeightIsStoredEveryFrame) {
    save("ZhabkaItems", ItemList{describedCargo("Melon", 8), describedCargo("Tea box", 7)});
    open("Da", 50);
    EXPECT_EQ(keys::currentWeight.get(t->settings()), 15);
    keys::currentWeight.set(t->settings(), 0); // as a toad selection elsewhere might leave it
    // No item moves here. A plain frame must be enough to replace the foreign 0 with 8 + 7 = 15,
    // so the screen has to write its own sum and not trust the stored one.
    t->step();
    EXPECT_EQ(keys::currentWeight.get(t->settings()), 15);
}

// Eight rows are more than the city's panel shows: a drag over them scrolls the list without
// loading anything, and brings the lower rows under the pointer.
TEST_F(CargoScreen, ALongListScrollsUnderADragWithoutLoading) {
    ItemList eight;
    for (int n = 0; n < 8; ++n) {
        eight.push_back(describedCargo("Jar " + std::to_string(n), 1));
    }
    save("Da", eight);
    open("Da", 25);
    PointerInput pointers;
    const Vec2 low{950, 150}; // canvas units from the bottom left, near the panel's bottom edge
    // The same point is probed before and after the drag, so a different button under it can come
    // just from the list having moved.
    ASSERT_NE(PointerInput::buttonAt(t->scene(), low), nullptr);
    EXPECT_EQ(PointerInput::buttonAt(t->scene(), low)->object().name(), "Load:Jar 3#3");

    pointers.pointerDown(t->scene(), 0, {950, 300});
    pointers.pointerMove(0, {950, 400});
    pointers.pointerMove(0, {950, 500});
    pointers.pointerUp(0, {950, 500});
    t->step();
    // No cargo list was saved, so anything aboard now would have been loaded by the drag.
    EXPECT_TRUE(screen().list_first.empty()) << "a drag is no tap";
    // The content follows the pointer one to one, from 300 to 500, so it rises by 200. That is a
    // little under two rows of 110, and the fixed point passes from row 3 to row 5.
    EXPECT_FLOAT_EQ(t->object("cityContent").localPosition().y, 200);
    ASSERT_NE(PointerInput::buttonAt(t->scene(), low), nullptr);
    EXPECT_EQ(PointerInput::buttonAt(t->scene(), low)->object().name(), "Load:Jar 5#5");
}

TEST_F(CargoScreen, AnItemUnloadedOutsideItsTargetStaysInTheCityAndCanBeLoadedAgain) {
    save("ZhabkaItems", ItemList{taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork")});
    save("Zing", ItemList{});
    open("Zing", 25);
    tap("Unload:Cactus water#0");
    EXPECT_TRUE(items("ZhabkaItems").empty());
    ASSERT_EQ(items("Zing").size(), 1u);
    // The whole item is compared and not just its name: its route and task must survive the stop
    // in Zing, or it could no longer be delivered in Lork.
    EXPECT_EQ(*items("Zing")[0], taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork"));
    EXPECT_TRUE(t->analytics().named("delivered_item").empty());
    tap("Load:Cactus water#0");
    EXPECT_EQ(namesOf(items("ZhabkaItems")), std::vector<std::string>{"Cactus water"});
}

TEST_F(CargoScreen, AStoredCityThatIsNoCityOfTheWorldNamesNoListAndTheNewPlayersCityStandsIn) {
    // Among these are names of other lists, which would mix items into a task file or make the
    // cargo and the city one list. The last begins with a real city, so the match has to be on the
    // whole name and not on its start.
    const std::string stored[] = {"Lork_tasks", "ZhabkaItems", "Atlantis", "", "Da\x1b[31m"};
    for (const std::string& city : stored) {
        SCOPED_TRACE(printable(city));
        restart();
        const Item water = taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork");
        save("ZhabkaItems", ItemList{water});
        save("Da", ItemList{describedCargo("Melon", 8)});
        save("Lork_tasks", TaskDataList{task("Pots for Qrerton", "Lork", "Qrerton", {}, 80)});
        open(city, 25);
        EXPECT_EQ(screen().currentCity(), "Da");
        // The warning is built from the raw stored text, while the log is expected to hold it in
        // printable form, so the escape character must not reach the log as it is.
        EXPECT_TRUE(t->logged("CurrentCity holds \"" + printable(city) +
                              "\", which is no city of the world; Da stands in for it"));
        tap("Unload:Cactus water#0");
        // The folder is listed below with std::filesystem, past the engine's own data folder
        // object, so the engine is flushed first.
        t->engine().flush();
        EXPECT_TRUE(items("ZhabkaItems").empty()) << "the bottle left the cargo once";
        EXPECT_EQ(namesOf(items("Da")), (std::vector<std::string>{"Melon", "Cactus water"}));
        ASSERT_EQ(tasks("Lork_tasks").size(), 1u);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(t->dataDir())) {
            // A copy set aside is named like "Da.save.damaged-1", whose extension is ".damaged-1".
            // The first test would miss it, so the second looks for the mark itself.
            if (entry.path().extension() == ".save" ||
                entry.path().string().find(".damaged") != std::string::npos) {
                files.push_back(entry.path().filename().string());
            }
        }
        // directory_iterator gives entries in no set order.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Da.save", "Lork_tasks.save", "ZhabkaItems.save"}))
            << "no list is made, moved aside or mixed up under the stored name";
    }
}

TEST_F(CargoScreen, ATaskOfTwoItemsCompletesWithTheSecondDelivery) {
    const Item water = taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork");
    // The two bottles are equal, so one delivery must strike one of the two wanted and not both.
    // The map is wanted by the other task, which has to stay untouched.
    save("ZhabkaItems", ItemList{water, water, describedCargo("Old map", 2)});
    save("Da", ItemList{describedCargo("Melon", 8)});
    save("Da_tasks", TaskDataList{task("Water for Lork", "Da", "Lork", {water, water}, 50,
                                       {describedCargo("Lantern", 6)}),
                                  task("Letter to Zing", "Da", "Zing", {describedCargo("Old map", 2)}, 30)});
    save("Lork", ItemList{});
    open("Lork", 25);

    tap("Unload:Cactus water#0");
    ASSERT_EQ(tasks("Da_tasks").size(), 2u);
    EXPECT_EQ(tasks("Da_tasks")[0]->items->size(), 1u) << "one bottle struck, the task still open";
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(popupTitle(), "Delivered!");
    EXPECT_EQ(popupText(), "Water for Lork still wants 1 more item: Cactus water");
    // The message must be closed before the next tap, since a new one would wait behind it and
    // popupTitle() would still show the old.
    confirmPopup();

    // The second bottle moved up to row 0 when the first left, so the control has the same name
    // again.
    tap("Unload:Cactus water#0");
    const TaskDataList left = tasks("Da_tasks");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->task_name, "Letter to Zing");
    EXPECT_EQ(coins(), 50);
    // The lantern goes to Da, the city that issued the task, although the player stands in Lork.
    // It joins the end of the list and leaves the melon in place.
    EXPECT_EQ(namesOf(items("Da")), (std::vector<std::string>{"Melon", "Lantern"}));
    EXPECT_EQ(keys::taskCompleted("Water for Lork").get(t->settings()), 1);
    EXPECT_EQ(popupTitle(), "Nice work, tavik!");
    EXPECT_EQ(namesOf(items("ZhabkaItems")), std::vector<std::string>{"Old map"});
    EXPECT_TRUE(items("Lork").empty()) << "delivered items leave the game";

    const auto delivered = t->analytics().named("delivered_item");
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].text("name"), "Cactus water");
    EXPECT_EQ(delivered[1].text("target"), "Lork");
    EXPECT_EQ(delivered[1].text("task"), "Water for Lork");
    const auto finished = t->analytics().named("task_fin");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].text("name"), "Water for Lork");
    EXPECT_EQ(finished[0].number("reward"), 50);
}

TEST_F(CargoScreen, TheEarlierOfTwoTasksWantingEqualItemsTakesTheDelivery) {
    // The item's own task name plays no part: it names the later task.
    save("ZhabkaItems", ItemList{taskCargo("Spice jar", 4, "Nand", "Qrerton", "Second")});
    save("Nand_tasks",
         TaskDataList{task("First", "Nand", "Qrerton",
                           {taskCargo("Spice jar", 4, "Nand", "Qrerton"),
                            taskCargo("Spice jar", 4, "Nand", "Qrerton")},
                           70),
                      task("Second", "Nand", "Qrerton", {taskCargo("Spice jar", 4, "Nand", "Qrerton")}, 70)});
    save("Qrerton", ItemList{});
    open("Qrerton", 25);
    tap("Unload:Spice jar#0");
    const TaskDataList left = tasks("Nand_tasks");
    // First began with two jars and Second with one. Had Second been served, it would have been
    // complete and gone from the file, leaving one task; 1 and 1 prove that First gave up a jar.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->items->size(), 1u);
    EXPECT_EQ(left[1]->items->size(), 1u);
    EXPECT_EQ(t->analytics().named("delivered_item").at(0).text("task"), "First");
}

TEST_F(CargoScreen, ASubTaskCountsDownItsParentInTheSameCitysTaskFile) {
    struct Case {
        int tasksLeft;
        bool parentCompletes;
    };
    // With 3 left the parent goes to 2 and stays open. With 1 left it reaches 0 and completes
    // within the same delivery.
    for (const Case c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.tasksLeft);
        restart();
        const Item scarf = taskCargo("Silk scarf", 3, "Qrerton", "Zing", "Gift for Zing");
        save("ZhabkaItems", ItemList{scarf});
        // Gift for Nand names the same parent and stays open in both passes. The parent's end thus
        // follows tasks_left, not whether sub-tasks of it remain in the file.
        save("Qrerton_tasks", TaskDataList{parentTask("Help my friends", "Qrerton", c.tasksLeft, 1000,
                                                      {describedCargo("Golden crown", 1)}),
                                           subTask(task("Gift for Zing", "Qrerton", "Zing", {scarf}, 100),
                                                   "Qrerton", "Help my friends"),
                                           subTask(task("Gift for Nand", "Qrerton", "Nand",
                                                        {describedCargo("Lantern", 6)}, 100),
                                                   "Qrerton", "Help my friends")});
        save("Qrerton", ItemList{});
        save("Zing", ItemList{});
        open("Zing", 25);
        tap("Unload:Silk scarf#0");

        const TaskDataList left = tasks("Qrerton_tasks");
        EXPECT_EQ(keys::taskCompleted("Gift for Zing").get(t->settings()), 1);
        EXPECT_EQ(popupText(), "You have completed the task: Gift for Zing\nAnd earned 100 coins!");
        if (!c.parentCompletes) {
            // The delivery changes this one file twice, removing the finished sub-task and
            // lowering the parent's count. Saving the second change from a list read before the
            // first would undo one of them.
            ASSERT_EQ(left.size(), 2u) << "the count-down and the completion both reached the file";
            EXPECT_EQ(left[0]->task_name, "Help my friends");
            EXPECT_EQ(left[0]->tasks_left, 2);
            EXPECT_EQ(coins(), 100);
            EXPECT_EQ(popup().waitingCount(), 0u);
        } else {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0]->task_name, "Gift for Nand");
            // The sub-task's 100 and the parent's 1000 are both paid by the single tap.
            EXPECT_EQ(coins(), 1100);
            EXPECT_EQ(keys::taskCompleted("Help my friends").get(t->settings()), 1);
            EXPECT_EQ(namesOf(items("Qrerton")), std::vector<std::string>{"Golden crown"});
            // The sub-task's message is shown first, and the parent's waits until it is closed.
            // The events below come in the same order.
            confirmPopup();
            EXPECT_EQ(popupText(), "You have completed the task: Help my friends\n"
                                   "For additional revard go to Qrerton\nAnd earned 1000 coins!");
            const auto finished = t->analytics().named("task_fin");
            ASSERT_EQ(finished.size(), 2u);
            EXPECT_EQ(finished[0].text("name"), "Gift for Zing");
            EXPECT_EQ(finished[1].number("reward"), 1000);
        }
    }
}

TEST_F(CargoScreen, TheCrownDeliveredToPepeEndsTheStoryWithThanks) {
    const Item crown = taskCargo("Golden crown", 1, "Qrerton", "Qrerton", "A crown for Pepe");
    save("ZhabkaItems", ItemList{crown});
    save("Qrerton_tasks", TaskDataList{task("A crown for Pepe", "Qrerton", "Qrerton", {crown}, 500)});
    save("Qrerton", ItemList{});
    // The objective is set by hand, as the case does not play the story up to this point. The
    // delivery has to replace it.
    keys::currentObjective.set(t->settings(), "Return to Pepe the Frog");
    open("Qrerton", 25);
    tap("Unload:Golden crown#0");
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(keys::currentObjective.get(t->settings()), "Deliver what the cities ask");
    // The usual completion message comes first, with the thanks queued behind it.
    confirmPopup();
    EXPECT_EQ(popupTitle(), "The desert thanks you");
    EXPECT_EQ(popupText(), "Pepe the Frog wears his crown. The cities will keep asking for your help.");
}

TEST_F(CargoScreen, ARussianPlayerIsToldWhatATaskStillWantsWithItsCountAgreeing) {
    keys::language.set(t->settings(), 1);
    const Item jug = taskCargo("Clay jug", 10, "Zlork", "Nand", "Jugs for Nand");
    save("ZhabkaItems", ItemList{jug});
    // Three jugs are wanted and one is delivered, so two remain and the message names the jug
    // twice. Russian nouns change with the number: 2 takes "предмета", where 1 would take
    // "предмет" and 5 "предметов".
    save("Zlork_tasks", TaskDataList{task("Jugs for Nand", "Zlork", "Nand", {jug, jug, jug}, 90)});
    save("Nand", ItemList{});
    open("Nand", 25);
    tap("Unload:Clay jug#0");
    EXPECT_EQ(popupTitle(), "Доставлено!");
    EXPECT_EQ(popupText(), "Кувшины для Нанда ещё ждёт 2 предмета: Глиняный кувшин, Глиняный кувшин");
}

TEST_F(CargoScreen, ARussianPlayerReadsTheRowsAndTheCompletionInRussian) {
    keys::language.set(t->settings(), 1);
    const Item jug = taskCargo("Clay jug", 10, "Zlork", "Nand", "Jugs for Nand");
    save("ZhabkaItems", ItemList{jug});
    TaskData jugs = task("Jugs for Nand", "Zlork", "Nand", {jug}, 90);
    // The message below has the line about a further reward although this task has no reward
    // items. The same line stands in the message of the do_tasks parent in the sub-task case, and
    // is absent from that of its in_do_tasks child.
    jugs.type = TaskData::TaskType::do_tasks;
    save("Zlork_tasks", TaskDataList{jugs});
    save("Nand", ItemList{});
    open("Nand", 25);
    const Object* row = t->scene().findByName("Unload:Clay jug#0");
    ASSERT_NE(row, nullptr) << "the control keeps the item's stored name";
    EXPECT_EQ(row->findChild("Name")->getComponent<Label>()->text, "Глиняный кувшин");
    EXPECT_EQ(row->findChild("Target")->getComponent<Label>()->text, "цель: Нанд");
    EXPECT_EQ(row->findChild("Weight")->getComponent<Label>()->text, "10 кг");

    tap("Unload:Clay jug#0");
    EXPECT_EQ(popupTitle(), "Отличная работа, тавик!");
    EXPECT_EQ(popupText(), "Вы выполнили задание: Кувшины для Нанда\nЗа дополнительной наградой идите в "
                           "Злорк\nИ заработали 90 монет!");
    // Completion is stored under the English name, though the player read the Russian one, so
    // changing the language does not lose it.
    EXPECT_EQ(keys::taskCompleted("Jugs for Nand").get(t->settings()), 1);
}

TEST_F(CargoScreen, RewardItemsForTheCurrentCityJoinItsListOnScreenAndInItsFile) {
    // The pot is issued and delivered in Qrerton, so the reward belongs to the very list that is
    // open on screen. It must reach both the file and the screen's list, where the drum becomes
    // row 1 behind the telescope.
    const Item pot = taskCargo("Copper pot", 12, "Qrerton", "Qrerton", "Pot at home");
    save("ZhabkaItems", ItemList{pot});
    save("Qrerton_tasks",
         TaskDataList{task("Pot at home", "Qrerton", "Qrerton", {pot}, 80, {describedCargo("Drum", 20)})});
    save("Qrerton", ItemList{describedCargo("Telescope", 18)});
    open("Qrerton", 25);
    tap("Unload:Copper pot#0");
    EXPECT_EQ(namesOf(items("Qrerton")), (std::vector<std::string>{"Telescope", "Drum"}));
    ASSERT_EQ(screen().list_second.size(), 2u);
    EXPECT_NE(t->scene().findByName("Load:Drum#1"), nullptr);
}

TEST_F(CargoScreen, MissingFilesNeitherStopAMoveNorLoseAnything) {
    // No task file for the bottle's city: it stays in this city. No item file for the issuing city
    // of the pot's task: it is made for the rewards. No parent task file: the sub-task still counts.
    const Item water = taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork");
    const Item pot = taskCargo("Copper pot", 12, "Flark", "Lork", "Pots");
    save("ZhabkaItems", ItemList{water, pot});
    save("Flark_tasks",
         TaskDataList{subTask(task("Pots", "Flark", "Lork", {pot}, 80, {describedCargo("Silk scarf", 3)}),
                              "Nand", "Help Nand")});
    save("Lork", ItemList{});
    open("Lork", 25);
    // Loading the scene may log lines of its own. Clearing them first ties the matches below to
    // the taps.
    t->clearLog();
    tap("Unload:Cactus water#0");
    EXPECT_TRUE(t->logged("Da_tasks.save is missing"));
    EXPECT_EQ(namesOf(items("Lork")), std::vector<std::string>{"Cactus water"});

    tap("Unload:Copper pot#0");
    EXPECT_TRUE(t->logged("Flark.save is missing"));
    EXPECT_TRUE(t->logged("Nand_tasks.save is missing"));
    EXPECT_EQ(namesOf(items("Flark")), std::vector<std::string>{"Silk scarf"});
    // The finished task is removed and its coins are paid, even though the parent it names cannot
    // be counted down.
    EXPECT_TRUE(tasks("Flark_tasks").empty());
    EXPECT_EQ(coins(), 80);
    EXPECT_TRUE(items("ZhabkaItems").empty());
}

TEST_F(CargoScreen, ADamagedListIsKeptAsideNeverOverwrittenAndThePlayerIsTold) {
    for (const std::string name : {"ZhabkaItems", "Da"}) {
        SCOPED_TRACE(name);
        restart();
        // The melon goes into the list that stays readable, so there is a row to tap that moves it
        // into the damaged one: out of the cargo when Da is damaged, into it when the cargo is.
        save(name == "Da" ? "ZhabkaItems" : "Da", ItemList{describedCargo("Melon", 8)});
        const std::string damaged = "this is not a list file";
        std::string error;
        // The bytes are written past save(), which would produce a well-formed list.
        ASSERT_TRUE(writeFileAtomically(t->dataDir() / (name + ".save"), damaged, error));
        open("Da", 25);
        ASSERT_TRUE(readWholeFile(t->dataDir() / (name + ".save.damaged-1"), error).has_value()) << error;
        EXPECT_EQ(*readWholeFile(t->dataDir() / (name + ".save.damaged-1"), error), damaged);
        EXPECT_EQ(popupTitle(), "This cargo could not be read");
        EXPECT_NE(popupText().find(name + ".save.damaged-1"), std::string::npos) << popupText();
        tap(name == "Da" ? "Unload:Melon#0" : "Load:Melon#0");
        EXPECT_EQ(namesOf(items(name)), std::vector<std::string>{"Melon"}) << "a new list in its place";
        // The copy is read again after the move, because the move writes a new list under the
        // original name and must leave the old bytes alone.
        EXPECT_EQ(*readWholeFile(t->dataDir() / (name + ".save.damaged-1"), error), damaged);
    }
}

// A list that cannot be read now (here a folder stands where the file should be, as an I/O error
// would) is not damaged: it is never moved aside nor written over, and the move that needs it
// changes nothing at all: no item moves, no coin is paid.
TEST_F(CargoScreen, AListThatCannotBeReadNowStopsTheMoveAndStaysWhereItIs) {
    const Item water = taskCargo("Cactus water", 5, "Da", "Lork", "Water for Lork");
    struct Case {
        std::string unreadable; // the list in Lork's cargo phase that cannot be read
        std::string control;
    };
    // The lists are the cargo, the city on screen, the task file of the item's origin, and Da's
    // items. That last one is needed just because the task pays a lantern there, so the delivery
    // must find out that it cannot finish before it strikes the task or pays the 50 coins.
    for (const Case& c : {Case{"ZhabkaItems", "Load:Melon#0"}, Case{"Lork", "Unload:Cactus water#0"},
                          Case{"Da_tasks", "Unload:Cactus water#0"}, Case{"Da", "Unload:Cactus water#0"}}) {
        SCOPED_TRACE(c.unreadable);
        restart();
        save("ZhabkaItems", ItemList{water});
        save("Lork", ItemList{describedCargo("Melon", 8)});
        save("Da", ItemList{});
        save("Da_tasks",
             TaskDataList{task("Water for Lork", "Da", "Lork", {water}, 50, {describedCargo("Lantern", 6)})});
        t->engine().flush();
        const auto blocked = t->dataDir() / (c.unreadable + ".save");
        // The file has to go first: create_directory cannot make a folder where a file stands.
        std::filesystem::remove(blocked);
        std::filesystem::create_directory(blocked);
        open("Lork", 25);
        // The row may be absent when its own list could not be read. tap() would fail the case for
        // that, so the control is looked up here and pressed if it is there.
        if (Object* row = t->scene().findByName(c.control)) {
            row->getComponent<Button>()->tap();
            t->step();
        }
        t->engine().flush();
        EXPECT_TRUE(std::filesystem::is_directory(blocked)) << "left where it is";
        EXPECT_FALSE(std::filesystem::exists(t->dataDir() / (c.unreadable + ".save.damaged-1")));
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(keys::taskCompleted("Water for Lork").get(t->settings()), 0);
        for (const auto& [list, held] :
             {std::pair{"ZhabkaItems", "Cactus water"}, std::pair{"Lork", "Melon"}}) {
            // The blocked list itself has no contents to compare. When Da or Da_tasks is blocked,
            // both lists are checked.
            if (list != c.unreadable) {
                EXPECT_EQ(namesOf(items(list)), std::vector<std::string>{held}) << list;
            }
        }
    }
}

} // namespace
} // namespace toad
