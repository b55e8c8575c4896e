// The guide's line on the menu and the map: the objective and the next step, chosen from the
// toad's cargo and the current city's items.

#include "delivery/Guide.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/WeightList.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"
#include "tests/support/Cargo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::cargo;
using testing::TestEngine;

// An item of a task Da gave.
Item taskItem(std::string name, std::string target) {
    // The origin, destination, mark and task name are set together, as a city does when it spawns
    // a task's items; plain cargo() items stand for goods that belong to no task.
    Item item = cargo(std::move(name), 5);
    item.from = "Da";
    item.target = std::move(target);
    item.is_in_task = true;
    item.task_name = "A task";
    return item;
}

// The guide writes into the Label on its own object. The flag on_map picks between the two
// wordings, and fresh_step is the text shown while no list has been written yet.
std::string guideScene(bool onMap) {
    return std::string(R"({"objects": [{"id": "line", "components": [{"type": "Label"},
      {"type": "Guide", "fields": {"text": "@line/Label", "on_map": )") +
           (onMap ? "true" : "false") +
           R"(, "fresh_step": "Load the water: Map, then Cargo", "fresh_step_RU": "Погрузи воду"}}]}]})";
}

// Each case runs on both screens. The menu has to send the player to the map first, so its wording
// is longer for the same step. Item names lose their capital inside the sentence.
TEST(Guide, TheNextStepFollowsTheCargoAndTheCityOnEachScreen) {
    const Item water = taskItem("Cactus water", "Lork");
    Item map = taskItem("Old map", "Zing");
    map.weight = 2;
    struct Case {
        const char* what;
        std::optional<ItemList> cargo, here; // none: never written
        std::string city;
        std::string menu, onMap;
        int limit = 25;
    };
    // Where the toad carries both items, the old map comes first in the list, yet the water is
    // named: it goes to Lork, which is the target in one case and the current city in the other.
    // List order alone would give Zing.
    const Case cases[] = {
        {"a fresh install", std::nullopt, std::nullopt, "Da", "Load the water: Map, then Cargo",
         "Load the water: Map, then Cargo"},
        {"the task's items wait here", ItemList{}, ItemList{cargo("Melon", 8), water}, "Da",
         "Load the cactus water for Lork: Map, then Cargo", "Load the cactus water for Lork: Cargo"},
        {"loaded for the city the ride is aimed at", ItemList{map, water}, ItemList{}, "Da",
         "Bring the cactus water to Lork: PLAY", "Bring the cactus water to Lork: Ride!"},
        {"loaded for another city", ItemList{map}, ItemList{}, "Da",
         "Bring the old map to Zing: Map, pick the way there, then Ride!",
         "Bring the old map to Zing: pick the way there, then Ride!"},
        {"arrived with it", ItemList{map, water}, ItemList{}, "Lork",
         "Unload the cactus water here: Map, then Cargo", "Unload the cactus water here: Cargo"},
        {"nothing of a task anywhere", ItemList{cargo("Melon", 8)}, ItemList{cargo("Drum", 8)}, "Da",
         "Find a task: Map, then Tasks", "Find a task: Tasks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool onMap : {false, true}) {
            TestEngine t;
            const DataFolder& folder = t.engine().dataFolder();
            // A list that was never written is not the same as an empty one; only the fresh
            // install leaves both files out.
            if (c.cargo) {
                ItemsListUtility::saveListObj(folder, t.engine().log(), *c.cargo, WeightList::kCargoList);
            }
            if (c.here) {
                ItemsListUtility::saveListObj(folder, t.engine().log(), *c.here, c.city);
            }
            keys::currentCity.set(t.settings(), c.city);
            keys::targetCity.set(t.settings(), "Lork");
            keys::maxWeight.set(t.settings(), c.limit);
            t.load(guideScene(onMap));
            t.step();
            // No objective is stored in these cases, so the label falls back to "Come to Qrerton".
            EXPECT_EQ(t.component<Label>("line").text,
                      "Objective: Come to Qrerton\nNext: " + (onMap ? c.onMap : c.menu));
        }
    }
}

// The toad's cargo list is never written here, yet the items waiting in Da are enough to get past
// the fresh install's step.
TEST(Guide, ARussianPlayerReadsTheLineInRussianAndASwitchRewritesIt) {
    TestEngine t;
    ItemsListUtility::saveListObj(t.engine().dataFolder(), t.engine().log(),
                                  ItemList{taskItem("Cactus water", "Lork")}, "Da");
    keys::currentObjective.set(t.settings(), "Deliver what the cities ask");
    t.load(guideScene(false));
    t.step();
    EXPECT_EQ(t.component<Label>("line").text, "Objective: Deliver what the cities ask\n"
                                               "Next: Load the cactus water for Lork: Map, then Cargo");
    // The language is read again while the scene runs, so one frame rewrites the label without a
    // reload. The objective stored in English, the item and the city all change with it.
    keys::language.set(t.settings(), 1);
    t.step();
    EXPECT_EQ(t.component<Label>("line").text,
              "Цель: Доставляй то, что просят города\n"
              "Дальше: Погрузи «Кактусовая вода» для города Лорк: Карта, затем Груз");
}

} // namespace
} // namespace toad
