// The journey's purpose played end to end through the real binary, headless, with the input file
// tests/e2e/inputs/delivery_loop.txt from a fresh install: ride to Lork, back to Da, load the cargo
// there within the toad's 25 kg, ride to Lork and deliver the water. The same file plays in a
// window; see README.

#include "delivery/ItemsListUtility.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace toad {
namespace {

using nlohmann::json;
using testing::runToad;
using testing::storedInt;

// Frames of the input file: after the melon is refused, on Lork's cargo screen before the first
// unload, with the completion popup up, and after the old map is unloaded.
constexpr int kMelonRefused = 6140;
constexpr int kBeforeDelivery = 9330;
constexpr int kTaskDonePopup = 9400;
constexpr int kAfterDelivery = 9500;

class DeliveryLoop : public ::testing::Test {
  protected:
    // Plays a fresh install up to `frames` and reads the scene it ends in.
    void playTo(int frames) {
        std::filesystem::remove_all(data);
        const auto run =
            runToad({"--headless", "--dev", "--seed", "3", "--frames", std::to_string(frames), "--data-dir",
                     data.string(), "--input", std::string(TOAD_PLAYTHROUGHS_DIR) + "/delivery_loop.txt",
                     "--dump-scene", (dir.path() / "dump.json").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        dump = testing::DumpedScene::read(dir.path() / "dump.json");
    }
    int stored(const std::string& key) const { return storedInt(data / "settings.db", key); }
    std::vector<std::string> listed(const std::string& list) const {
        DataFolder folder(data);
        Log log;
        std::vector<std::string> names;
        for (const auto& item : ItemsListUtility::loadList(folder, log, list).list) {
            names.push_back(item ? item->name.value_or("") : "<null>");
        }
        return names;
    }
    std::string labelText(const std::string& id) const { return dump.labelText(id).value_or("(none)"); }
    std::vector<json> events() const {
        std::vector<json> sent;
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            sent.push_back(json::parse(line));
        }
        return sent;
    }

    testing::TempFolder dir;
    std::filesystem::path data = dir.path() / "data";
    testing::DumpedScene dump;
};

TEST_F(DeliveryLoop, DaLoadsTwentyTwoKilosOfTwentyFiveAndRefusesTheMelon) {
    playTo(kMelonRefused);
    ASSERT_EQ(dump.json()["scene"], "Cargo");
    EXPECT_EQ(stored("MaxWeight"), 25);
    EXPECT_EQ(stored("current_weight"), 22);
    EXPECT_EQ(listed("ZhabkaItems"),
              (std::vector<std::string>{"Cactus water", "Cactus water", "Old map", "Clay jug"}));
    EXPECT_EQ(listed("Da"), (std::vector<std::string>{"Melon", "Tea box"}));
    EXPECT_EQ(labelText("cargoWeight"), "22 / 25 kg");
    EXPECT_EQ(labelText("popupTitle"), "Not enough place in your inventory :(");
}

TEST_F(DeliveryLoop, UnloadingTheWaterInLorkCompletesItsTaskAndTheOldMapStaysThere) {
    playTo(kBeforeDelivery);
    ASSERT_EQ(dump.json()["scene"], "Cargo");
    const int coinsBefore = stored("Coins_0");
    const std::size_t eventsBefore = events().size();

    playTo(kTaskDonePopup);
    EXPECT_EQ(labelText("popupTitle"), "Nice work, tavik!");
    EXPECT_EQ(labelText("popupDescription"),
              "You have completed the task: Water for Lork\nAnd earned 50 coins!");

    playTo(kAfterDelivery);
    const std::vector<json> sent = events();
    ASSERT_EQ(sent.size(), eventsBefore + 3);
    for (std::size_t i : {eventsBefore, eventsBefore + 1}) {
        EXPECT_EQ(sent[i]["event"], "delivered_item");
        EXPECT_EQ(sent[i]["params"]["name"], "Cactus water");
        EXPECT_EQ(sent[i]["params"]["target"], "Lork");
        EXPECT_EQ(sent[i]["params"]["task"], "Water for Lork");
    }
    EXPECT_EQ(sent[eventsBefore + 2]["event"], "task_fin");
    EXPECT_EQ(sent[eventsBefore + 2]["params"]["name"], "Water for Lork");
    EXPECT_EQ(sent[eventsBefore + 2]["params"]["reward"], 50);
    EXPECT_EQ(stored("Coins_0"), coinsBefore + 50);
    EXPECT_EQ(stored("Water for Lork_completed"), 1);
    EXPECT_EQ(listed("Da"), (std::vector<std::string>{"Melon", "Tea box", "Lantern"}));
    EXPECT_EQ(listed("ZhabkaItems"), (std::vector<std::string>{"Clay jug"}));
    const std::vector<std::string> lork = listed("Lork");
    EXPECT_EQ(lork.back(), "Old map");
    EXPECT_EQ(std::count(lork.begin(), lork.end(), "Cactus water"), 0);
}

} // namespace
} // namespace toad
