// The whole story through the real binary, headless, from a fresh install with the input file
// tests/e2e/inputs/whole_story.txt: Qrerton reached, Pepe's five gifts carried in two trips, the
// crown brought back, the closing word of thanks, and trade that goes on in every city after it.

#include "delivery/ItemsListUtility.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::runToad;

// Frames of the input file: the crown's completion confirmed, so its thanks are up; and the end,
// on Qrerton's board.
constexpr int kThanksShown = 60320;
constexpr int kEnd = 60490;
const char* const kCities[] = {"Da", "Lork", "Zing", "Qrerton", "Big Floppa", "Flark", "Nand", "Zlork"};

class WholeStory : public ::testing::Test {
  protected:
    void playTo(int frames) {
        std::filesystem::remove_all(data);
        const auto run =
            runToad({"--headless", "--dev", "--seed", "3", "--frames", std::to_string(frames), "--data-dir",
                     data.string(), "--input", std::string(TOAD_PLAYTHROUGHS_DIR) + "/whole_story.txt",
                     "--dump-scene", (dir.path() / "dump.json").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        dump = testing::DumpedScene::read(dir.path() / "dump.json");
    }
    int stored(const std::string& key) const { return testing::storedInt(data / "settings.db", key); }
    std::vector<std::string> openTasks(const std::string& city) const {
        DataFolder folder(data);
        Log log;
        std::vector<std::string> names;
        for (const auto& task : ItemsListUtility::loadTaskList(folder, log, city + "_tasks").list) {
            names.push_back(task ? task->task_name.value_or("") : "<null>");
        }
        return names;
    }

    testing::TempFolder dir;
    std::filesystem::path data = dir.path() / "data";
    testing::DumpedScene dump;
};

TEST_F(WholeStory, TheCrownEndsTheStoryWithThanksAndEveryBoardStillHasWork) {
    playTo(kThanksShown);
    EXPECT_EQ(dump.labelText("popupTitle"), "The desert thanks you");
    EXPECT_EQ(stored("Help my friends_completed"), 1);
    EXPECT_EQ(stored("A crown for Pepe_completed"), 1);
    EXPECT_EQ(testing::storedString(data / "settings.db", "current_objective"),
              "Deliver what the cities ask");

    playTo(kEnd);
    EXPECT_EQ(dump.json()["scene"], "Tasks");
    EXPECT_EQ(testing::storedString(data / "settings.db", "CurrentCity"), "Qrerton");
    EXPECT_EQ(openTasks("Qrerton"), (std::vector<std::string>{"Drums for Nand", "A telescope for Lork"}))
        << "every task of the story done, the board is topped up from its pool";
    for (const char* city : kCities) {
        EXPECT_FALSE(openTasks(city).empty()) << city;
    }
}

} // namespace
} // namespace toad
