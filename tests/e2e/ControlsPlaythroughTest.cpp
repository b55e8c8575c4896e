// The game played without a pointer, through the real binary headless: the delivery loop with
// the keyboard alone and with a game controller alone (SDL's virtual joystick, driven by the input
// file's pad: buttons), each ending where the pointer's delivery loop ends; a controller starts a
// ride, jumps and spins, and works a screen through its focus ring.

#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace toad {
namespace {

using testing::runToad;
using testing::storedInt;

std::string inputFile(const std::string& name) {
    return std::string(TOAD_PLAYTHROUGHS_DIR) + "/" + name;
}

class Controls : public ::testing::Test {
  protected:
    // Plays `input` from a fresh install into its own data folder.
    std::filesystem::path play(const std::string& input, int frames, const std::string& scene = "Main",
                               const std::vector<std::string>& more = {}) {
        const std::filesystem::path data = dir.path() / std::filesystem::path(input).stem();
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "3",
                                      "--frames",
                                      std::to_string(frames),
                                      "--scene",
                                      scene,
                                      "--data-dir",
                                      data.string(),
                                      "--input",
                                      input,
                                      "--dump-scene",
                                      (data / "dump.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        std::filesystem::create_directories(data);
        const auto run = runToad(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return data;
    }
    // Every list file of a data folder with its bytes.
    static std::map<std::string, std::string> lists(const std::filesystem::path& data) {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            if (entry.path().extension() == ".save") {
                found[entry.path().filename().string()] = testing::readText(entry.path());
            }
        }
        return found;
    }
    std::filesystem::path writeInput(const std::string& name, const std::string& text) {
        const std::filesystem::path file = dir.path() / name;
        std::ofstream(file) << text;
        return file;
    }

    testing::TempFolder dir;
};

TEST_F(Controls, TheDeliveryLoopPlaysWithTheKeyboardAloneAndWithAControllerAlone) {
    constexpr int kAfterDelivery = 9500;
    const auto pointer = play(inputFile("delivery_loop.txt"), kAfterDelivery, "Main", {"--dev"});
    ASSERT_EQ(storedInt(pointer / "settings.db", "Water for Lork_completed"), 1);
    for (const char* file : {"delivery_loop_keys.txt", "delivery_loop_pad.txt"}) {
        const auto data = play(inputFile(file), kAfterDelivery, "Main", {"--dev"});
        EXPECT_EQ(storedInt(data / "settings.db", "Water for Lork_completed"), 1) << file;
        EXPECT_EQ(storedInt(data / "settings.db", "Coins_0"), storedInt(pointer / "settings.db", "Coins_0"))
            << file;
        EXPECT_EQ(storedInt(data / "settings.db", "current_weight"),
                  storedInt(pointer / "settings.db", "current_weight"))
            << file;
        EXPECT_EQ(lists(data), lists(pointer)) << file;
    }
}

TEST_F(Controls, AControllerStartsTheRideJumpsAndSpins) {
    // The d-pad shows the ring on PLAY and A presses it; later A jumps and, held, spins the toad.
    const auto input =
        writeInput("ride.txt", "5 down pad:dpdown\n6 up pad:dpdown\n10 down pad:a\n11 up pad:a\n"
                               "120 down pad:a\n");
    const auto data = play(input.string(), 150);
    const auto dump = testing::DumpedScene::read(data / "dump.json");
    const auto* toad = dump.fields("toad", "ZhabaController");
    ASSERT_NE(toad, nullptr);
    EXPECT_TRUE((*toad)["isPlaying"].get<bool>()) << "PLAY was pressed";
    EXPECT_FALSE((*toad)["clipMode"].get<bool>()) << "the toad is in the air";
    EXPECT_GT((*toad)["flipTmp"].get<float>(), 0) << "and spins while A is held";
}

TEST_F(Controls, AControllerMovesTheFocusOnAScreenAndPressesWhatItIsOn) {
    // Settings: the ring shows on the music bar, left twice turns it down; down twice and right
    // reach the Russian button, which A presses.
    const auto input = writeInput("settings.txt", "5 down pad:dpdown\n6 up pad:dpdown\n"
                                                  "10 down pad:dpleft\n11 up pad:dpleft\n"
                                                  "15 down pad:dpleft\n16 up pad:dpleft\n"
                                                  "20 down pad:dpdown\n21 up pad:dpdown\n"
                                                  "25 down pad:dpdown\n26 up pad:dpdown\n"
                                                  "30 down pad:dpright\n31 up pad:dpright\n"
                                                  "35 down pad:a\n36 up pad:a\n");
    const auto data = play(input.string(), 45, "Settings");
    const auto dump = testing::DumpedScene::read(data / "dump.json");
    const auto* bar = dump.fields("MusicVolume", "Scrollbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR((*bar)["value"].get<float>(), 0.8f, 1e-4f);
    EXPECT_EQ(storedInt(data / "settings.db", "Language"), 1);
}

} // namespace
} // namespace toad
