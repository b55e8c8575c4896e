// Pepe the Frog's story played through the real scenes from a fresh install: Qrerton's board
// hands out "Help my friends", the five gifts are loaded in Qrerton and unloaded in the five
// friends' cities, the last one completes the parent task after its own, and the objective moves
// on to the return.

#include "delivery/CarryItem.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/WeightList.h"
#include "interface/Popup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace toad {
namespace {

using testing::TestEngine;

class Story : public ::testing::Test {
  protected:
    void openIn(const std::string& city, const char* scene) {
        keys::currentCity.set(t.settings(), city);
        t.loadScene(scene);
        t.step();
    }
    WeightList& screen() { return t.component<WeightList>("screen"); }
    // Taps the control of the first row of `rows` whose item `wanted` picks, by its automation name.
    template <class Wanted> bool tapFirst(const std::vector<ObjectRef>& rows, Wanted wanted) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ObjectRef& r) {
            return r && wanted(r->getComponent<CarryItem>()->item);
        });
        if (row == rows.end()) {
            return false;
        }
        Object* control = t.scene().findByName((*row)->name());
        control->getComponent<Button>()->tap();
        t.step();
        return true;
    }
    std::string popupText() { return t.component<Label>("popupDescription").text; }
    void confirmPopup() {
        t.component<Button>("PopupOkButton").tap();
        t.step();
    }
    int coins() { return keys::coins(0).get(t.settings()); }

    TestEngine t;
};

TEST_F(Story, TheFiveGiftsCompleteHelpMyFriendsChildFirstAndTheObjectiveMovesOn) {
    openIn("Qrerton", "Map"); // every city writes its defaults the first time the map shows it
    openIn("Qrerton", "Tasks");
    EXPECT_EQ(keys::currentObjective.get(t.settings()),
              "Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork");

    keys::maxWeight.set(t.settings(), 100);
    openIn("Qrerton", "Cargo");
    while (tapFirst(screen().list_second, [](const Item& item) { return item.is_in_task; })) {
    }
    ASSERT_EQ(screen().list_first.size(), 6u)
        << "the scarf, two melons, the tea box, the lantern, the pearls";

    const int coinsBefore = coins();
    for (const std::string friendCity : {"Zing", "Big Floppa", "Flark", "Nand", "Zlork"}) {
        SCOPED_TRACE(friendCity);
        openIn(friendCity, "Cargo");
        while (tapFirst(screen().list_first, [&](const Item& item) { return item.target == friendCity; })) {
        }
        if (friendCity == "Big Floppa") { // two melons: the first one is told what is still missing
            EXPECT_EQ(popupText(), "Gift for Big Floppa still wants 1 more item: Melon");
            confirmPopup();
        }
        EXPECT_EQ(popupText(),
                  "You have completed the task: Gift for " + friendCity + "\nAnd earned 100 coins!");
        EXPECT_EQ(keys::taskCompleted("Gift for " + friendCity).get(t.settings()), 1);
        const bool last = friendCity == "Zlork";
        EXPECT_EQ(t.component<Popup>("popup").waitingCount(), last ? 1u : 0u);
        if (last) {
            confirmPopup();
            EXPECT_EQ(popupText(),
                      "You have completed the task: Help my friends\nFor additional revard go to "
                      "Qrerton\nAnd earned 1000 coins!");
        }
    }
    EXPECT_TRUE(screen().list_first.empty());
    EXPECT_EQ(coins(), coinsBefore + 5 * 100 + 1000);
    EXPECT_EQ(keys::taskCompleted("Help my friends").get(t.settings()), 1);
    EXPECT_TRUE(ItemsListUtility::loadTaskList(t.engine().dataFolder(), t.engine().log(), "Qrerton_tasks")
                    .list.empty());
    const ItemList qrerton =
        ItemsListUtility::loadList(t.engine().dataFolder(), t.engine().log(), "Qrerton").list;
    ASSERT_FALSE(qrerton.empty());
    EXPECT_EQ(qrerton.back()->name, "Golden crown");

    openIn("Zlork", "Tasks");
    EXPECT_EQ(t.component<Label>("objective").text, "Your current objective: Return to Pepe the Frog");
}

} // namespace
} // namespace toad
