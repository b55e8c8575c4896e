// The task board of the current city and the story objective, on the real "Tasks" scene.

#include "delivery/ItemsListUtility.h"
#include "delivery/TaskList.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UIRect.h"
#include "state/SettingsKeys.h"
#include "tests/support/Cargo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace toad {
namespace {

using testing::cargo;
using testing::TestEngine;

// A task of the board: Da asks for the items to go to Zing, for 45 coins.
TaskData task(std::string name, ItemList items) {
    TaskData t = testing::task(std::move(name), "Da", "Zing", std::move(items), 45);
    t.task_description = "Bring supplies to the mill";
    return t;
}

// Each test gets a fresh TestEngine with its own settings and data folder. The helpers board,
// rowText and objective look into the loaded scene, so open must run before them. The two
// objective tests leave this engine alone and build one per case.
class TaskBoard : public ::testing::Test {
  protected:
    // Stores the board's list under "Da_tasks", which matches the current city set just before,
    // then loads the scene. Passing nullopt writes no file at all, a different case from an empty
    // list, which writes a file with no tasks. The assertion ends only this helper, not the test
    // that called it.
    void open(const std::optional<TaskDataList>& tasks) {
        keys::currentCity.set(t.settings(), "Da");
        if (tasks) {
            ASSERT_TRUE(
                ItemsListUtility::saveListObj(t.engine().dataFolder(), t.engine().log(), *tasks, "Da_tasks"));
        }
        t.loadScene("Tasks");
        t.step();
    }
    TaskList& board() { return t.component<TaskList>("screen"); }
    // at() throws when the row does not exist, so a missing row fails the test instead of reading
    // past the end.
    std::string rowText(std::size_t row, std::string_view label) {
        return board().ui_tasks.at(row)->findChild(label)->getComponent<Label>()->text;
    }
    std::string objective() { return t.component<Label>("objective").text; }

    TestEngine t;
};

TEST_F(TaskBoard, ARowShowsWhatTheTaskAsksWhereItGoesAndWhatItPays) {
    // The second task asks for nothing, to check that an empty item list still gives a complete
    // row.
    open(TaskDataList{task("Supplies", {cargo("Salt", 4), cargo("Rope", 7)}), task("Nothing left", {})});
    EXPECT_EQ(rowText(0, "Header"), "Supplies");
    EXPECT_EQ(rowText(0, "Description"), "Bring supplies to the mill\nItems to deliver: Salt, Rope");
    // The second argument of cargo is the weight: Salt 4 and Rope 7 add up to 11.
    EXPECT_EQ(rowText(0, "Weight"), "11");
    EXPECT_EQ(rowText(0, "Reward"), "45");
    EXPECT_EQ(rowText(0, "From"), "Da");
    EXPECT_EQ(rowText(0, "Target"), "Zing");
    // The heading for the items stays, trailing space included, even when no names follow it.
    EXPECT_EQ(rowText(1, "Description"), "Bring supplies to the mill\nItems to deliver: ");
    EXPECT_EQ(rowText(1, "Weight"), "0");
}

TEST_F(TaskBoard, RowsStandAnOffsetApartAndThePanelScrollsThroughThemAll) {
    struct Case {
        std::optional<TaskDataList> tasks;
        std::size_t rows;
    };
    const Case cases[] = {
        {TaskDataList{task("A", {}), task("B", {}), task("C", {})}, 3},
        {TaskDataList{}, 0},
        {std::nullopt, 0}, // no task file at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        open(c.tasks);
        // Read from the loaded board, so the expected positions follow the scene's own spacing.
        const float offset = board().offset;
        // An assertion rather than an expectation, because the loop below indexes the rows up to
        // this count.
        ASSERT_EQ(board().ui_tasks.size(), c.rows);
        for (std::size_t i = 0; i < c.rows; ++i) {
            // Rows go downwards from the top: 0, -offset and -2 * offset for three tasks.
            EXPECT_EQ(board().ui_tasks[i]->localPosition().xy(), Vec2(0, -offset * static_cast<float>(i)));
        }
        EXPECT_EQ(t.component<UIRect>("taskContent").sizeDelta, Vec2(0, offset * static_cast<float>(c.rows)));
        // All cases share one data folder. Without this, the last case would find the empty list
        // saved by the one before it and no longer test a missing file. Removing a file that is
        // not there is no error.
        std::filesystem::remove(t.dataDir() / "Da_tasks.save");
    }
}

// Six tasks, as Qrerton's board holds, are more than the panel shows at once: a drag or the
// wheel over them brings up the last, and neither goes past the ends.
TEST_F(TaskBoard, ALongBoardScrollsUnderADragAndTheWheel) {
    TaskDataList six;
    for (int n = 0; n < 6; ++n) {
        six.push_back(task("Task " + std::to_string(n), {}));
    }
    t.settings().setInt("tutorial_tasks", 1);
    open(six);
    const float shown = t.component<UIRect>("taskView").canvasRect().h;
    // The furthest the content can scroll: the height of six rows less the height of the view.
    const float hidden = board().offset * 6 - shown;
    ASSERT_GT(hidden, board().offset) << "the board holds more than it shows";
    // The content's y grows as the list scrolls towards its last row, and is 0 with the first row
    // at the top.
    auto scrolled = [&] { return t.object("taskContent").localPosition().y; };

    PointerInput pointers;
    // The pointer travels from y 200 to y 400 in two moves, and the content must follow by the
    // full 200.
    pointers.pointerDown(t.scene(), 0, {640, 200});
    pointers.pointerMove(0, {640, 300});
    pointers.pointerMove(0, {640, 400});
    pointers.pointerUp(0, {640, 400});
    t.step();
    EXPECT_FLOAT_EQ(scrolled(), 200);

    PointerInput::wheel(t.scene(), {640, 300}, -100); // far down
    EXPECT_FLOAT_EQ(scrolled(), hidden) << "the last row stands at the bottom, no further";
    // One notch back leaves the end at once, so the overshoot of the large turn before it was
    // dropped and not kept.
    PointerInput::wheel(t.scene(), {640, 300}, 1);
    EXPECT_FLOAT_EQ(scrolled(), hidden - PointerInput::kWheelStep);
    PointerInput::wheel(t.scene(), {640, 680}, 1); // over the map control, outside the panel
    EXPECT_FLOAT_EQ(scrolled(), hidden - PointerInput::kWheelStep);
    PointerInput::wheel(t.scene(), {640, 300}, 100);
    EXPECT_FLOAT_EQ(scrolled(), 0) << "the first row at the top";
}

TEST_F(TaskBoard, TheObjectiveMovesOnOnlyFromHelpingTheFriendsOnceThatIsDone) {
    const std::string friends = "Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork";
    struct Case {
        std::optional<std::string> stored;
        int friendsHelped;
        std::string shown;
        std::string storedAfter;
        int crownDelivered = 0;
    };
    // The first objective stays put whatever has been delivered. The friends objective waits for
    // "Help my friends", then leads back to Pepe, or straight to the cities' requests if the crown
    // is delivered as well.
    const Case cases[] = {
        {std::nullopt, 0, "Come to Qrerton", "Come to Qrerton"},
        {friends, 0, "Help Pepe the Frog's friends \nin: Zing, Big Floppa, Flark, Nand and Zlork", friends},
        {friends, 1, "Return to Pepe the Frog", "Return to Pepe the Frog"},
        {"Come to Qrerton", 1, "Come to Qrerton", "Come to Qrerton"},
        {friends, 1, "Deliver what the cities ask", "Deliver what the cities ask", 1},
        {"Come to Qrerton", 0, "Come to Qrerton", "Come to Qrerton", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new engine for each case, so that no objective or completed task carries over from the
        // one before.
        TestEngine fresh;
        if (c.stored) {
            keys::currentObjective.set(fresh.settings(), *c.stored);
        }
        keys::taskCompleted("Help my friends").set(fresh.settings(), c.friendsHelped);
        keys::taskCompleted("A crown for Pepe").set(fresh.settings(), c.crownDelivered);
        fresh.loadScene("Tasks");
        fresh.step();
        // The friends objective is shown with a line break that the stored text does not have, so
        // the shown and stored texts are checked apart.
        EXPECT_EQ(fresh.component<Label>("objective").text, "Your current objective: " + c.shown);
        EXPECT_EQ(keys::currentObjective.get(fresh.settings()), c.storedAfter);
    }
}

// Qrerton's board hands out Pepe's request only to a player who is still on the way to Qrerton.
TEST_F(TaskBoard, QrertonsBoardMovesTheStoryOnOnlyFromTheFirstObjective) {
    const std::string friends = "Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork";
    struct Case {
        std::string city;
        std::optional<std::string> stored;
        std::string storedAfter;
    };
    // A missing objective counts as the first one. The third case shows that a later objective is
    // not set back, the last that another city's board changes nothing.
    const Case cases[] = {
        {"Qrerton", std::nullopt, friends},
        {"Qrerton", "Come to Qrerton", friends},
        {"Qrerton", "Return to Pepe the Frog", "Return to Pepe the Frog"},
        {"Lork", "Come to Qrerton", "Come to Qrerton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city + " " + c.stored.value_or("(none)"));
        TestEngine fresh;
        keys::currentCity.set(fresh.settings(), c.city);
        if (c.stored) {
            keys::currentObjective.set(fresh.settings(), *c.stored);
        }
        fresh.loadScene("Tasks");
        fresh.step();
        EXPECT_EQ(keys::currentObjective.get(fresh.settings()), c.storedAfter);
    }
}

// The world's own texts are shown in Russian too; one the game does not know stays as stored, and
// the task file keeps the English.
TEST_F(TaskBoard, RussianShowsTheObjectiveAndTheListInRussian) {
    // Set before open, which loads the scene and fills the labels.
    keys::language.set(t.settings(), 1);
    TaskData water = task("Water for Lork", {cargo("Cactus water", 5), cargo("Salt", 4)});
    water.task_description = "Lork's well is dry. Bring them two bottles of cactus water.";
    water.target = "Lork";
    open(TaskDataList{water});
    // No objective was stored, so this is the first one, "Come to Qrerton", in Russian.
    EXPECT_EQ(objective(), "Ваша текущая цель: Доберись до Крертона");
    EXPECT_EQ(rowText(0, "Header"), "Вода для Лорка");
    EXPECT_EQ(rowText(0, "From"), "Да");
    EXPECT_EQ(rowText(0, "Target"), "Лорк");
    // "Cactus water" is translated while "Salt", which has no Russian text, appears as stored.
    EXPECT_EQ(rowText(0, "Description"), "Колодец Лорка пересох. Привези им две бутылки кактусовой воды.\n"
                                         "Предметы для доставки: Кактусовая вода, Salt");
    // Read back from disk after the board was shown, to prove that translating touches only the
    // labels.
    EXPECT_EQ(ItemsListUtility::loadTaskList(t.engine().dataFolder(), t.engine().log(), "Da_tasks")
                  .list.at(0)
                  ->task_name,
              "Water for Lork");
}

} // namespace
} // namespace toad
