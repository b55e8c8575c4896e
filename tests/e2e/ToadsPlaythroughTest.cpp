// The selection screen and the shop played through the toad executable with input files, from a
// fresh install with the coins and the level prepared, the way a player reaches them.

#include "platform/settings/Settings.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <utility>

namespace toad {
namespace {

using nlohmann::json;
using testing::DumpedScene;
using testing::runToad;
using testing::storedInt;
using testing::TempFolder;
using testing::TestEngine;

class ToadsPlaythrough : public ::testing::Test {
  protected:
    // A fresh install with these stored ints.
    void prepare(std::initializer_list<std::pair<const char*, int>> values) {
        TestEngine seeding(1, data());
        for (const auto& [key, value] : values) {
            seeding.settings().setInt(key, value);
        }
    }
    // Plays `frames` frames of the run scene with these input lines; the scene dump is kept.
    void play(const std::string& input, int frames = 40) {
        std::ofstream(dir.path() / "input.txt") << input;
        const auto run = runToad({"--headless", "--frames", std::to_string(frames), "--data-dir",
                                  data().string(), "--input", (dir.path() / "input.txt").string(),
                                  "--dump-scene", (dir.path() / "dump.json").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("no active control"), std::string::npos) << run.output;
        dump = DumpedScene::read(dir.path() / "dump.json");
    }
    int stored(const char* key) { return storedInt(data() / "settings.db", key); }
    const json& object(const std::string& id) {
        const json* o = dump.object(id);
        EXPECT_NE(o, nullptr) << id;
        static const json none = json::object();
        return o ? *o : none;
    }
    json field(const std::string& id, const std::string& type, const std::string& name) {
        if (const json* fields = DumpedScene::componentFields(object(id), type)) {
            return (*fields)[name];
        }
        ADD_FAILURE() << id << " has no " << type;
        return nullptr;
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    TempFolder dir;
    DumpedScene dump;
};

TEST_F(ToadsPlaythrough, UnlockingTheSecondToadAtExactlyItsPriceSelectsIt) {
    prepare({{"Coins_0", 300}, {"level", 2}});
    play("2 tap ToadsButton\n5 tap ViewRightButton\n8 tap UnlockButton\n");
    EXPECT_EQ(stored("Coins_0"), 0);
    EXPECT_EQ(stored("ToadLock1"), 0);
    EXPECT_EQ(stored("SelectedToad"), 1);
    EXPECT_EQ(stored("MaxWeight"), 30);
    EXPECT_FALSE(object("toadLock1")["active"]);
}

TEST_F(ToadsPlaythrough, AnUpgradeOfTheRidingToadRaisesTheCarryLimitAtOnce) {
    prepare({{"Coins_0", 150}, {"ToadLock1", 0}, {"SelectedToad", 1}});
    play("2 tap ToadsButton\n5 tap ViewRightButton\n8 tap UpgradeButton\n11 tap PopupOkButton\n");
    EXPECT_EQ(stored("ToadLvl1"), 2);
    EXPECT_EQ(stored("Coins_0"), 0);
    EXPECT_EQ(stored("MaxWeight"), 40) << "what the cargo screen allows next";
    play(""); // the next start selects the stored toad again
    EXPECT_EQ(stored("MaxWeight"), 40);
}

TEST_F(ToadsPlaythrough, TheLivesHatStartsTheRunWithTwoMoreHearts) {
    play("2 tap ToadsButton\n5 tap Hat1Button\n8 tap ToadsBackButton\n11 tap PlayButton\n");
    EXPECT_EQ(stored("SelectedHat"), 1);
    EXPECT_EQ(field("toad", "ZhabaController", "hpLeft"), 4); // two from the shop, two from the hat
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(object("heart" + std::to_string(i))["active"], i < 5) << i;
    }
    // The riding toad is a copy of the look template under the toad's body: figure 0, hat 1.
    const json& riding = object("toadLook")["children"][0];
    EXPECT_TRUE(riding["active"]);
    EXPECT_TRUE(riding["children"][1]["active"]);
    EXPECT_FALSE(riding["children"][0]["active"]);
}

TEST_F(ToadsPlaythrough, AShopStageBoughtChangesTheToadAtTheNextStart) {
    prepare({{"Coins_0", 50}});
    play("2 tap ShopButton\n5 tap Buy:spin_speed\n");
    EXPECT_EQ(stored("spin_speed"), 0);
    EXPECT_EQ(stored("Coins_0"), 0);
    EXPECT_EQ(field("toad", "ZhabaController", "rotationSpeed"), 360);
    EXPECT_TRUE(object("shop_spin_speed_box0")["active"]);
    play("");
    EXPECT_EQ(field("toad", "ZhabaController", "rotationSpeed"), 396);
}

TEST_F(ToadsPlaythrough, AToadTooSmallForTheCargoIsRefusedWithThePopup) {
    prepare({{"ToadLock1", 0}, {"current_weight", 40}});
    play("2 tap ToadsButton\n5 tap ViewRightButton\n8 tap SelectButton\n");
    EXPECT_EQ(stored("SelectedToad"), 0);
    EXPECT_EQ(stored("MaxWeight"), 25);
    EXPECT_TRUE(object("popupPanel")["active"]);
    EXPECT_EQ(field("popupTitle", "Label", "text"), "Not enough place in this toad inventory :(");
}

} // namespace
} // namespace toad
