// The run as a player plays it through the real executable, headless with an input file: starting,
// riding, a flip, a run ended by reckless spins, and second lives on the death screen.

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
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
using testing::TempFolder;

constexpr int kFps = 60;

// One headless run: its input, the frames it lasts, and what it leaves behind.
struct Playthrough {
    explicit Playthrough(const std::filesystem::path& dataDir) : data(dataDir) {}

    void play(const std::vector<std::string>& input, int frames, const std::vector<std::string>& extra = {}) {
        std::ofstream(dir.path() / "input.txt") << [&] {
            std::string text;
            for (const auto& line : input) {
                text += line + "\n";
            }
            return text;
        }();
        // A fixed seed: the same dunes every time, so each check meets the same ground.
        std::vector<std::string> args{"--headless",
                                      "--frames",
                                      std::to_string(frames),
                                      "--seed",
                                      "1",
                                      "--data-dir",
                                      data.string(),
                                      "--input",
                                      (dir.path() / "input.txt").string(),
                                      "--dump-scene",
                                      (dir.path() / "dump.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = runToad(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        dump = testing::DumpedScene::read(dir.path() / "dump.json");
    }
    // The fields of a component in the dump, found by the object's scene id.
    json fields(const std::string& id, const std::string& type) const {
        const json* found = dump.fields(id, type);
        return found != nullptr ? *found : json();
    }
    bool active(const std::string& id) const {
        const json* found = dump.object(id);
        return found != nullptr && found->value("active", false);
    }
    int stored(const std::string& key) const { return storedInt(data / "settings.db", key); }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            names.push_back(json::parse(line)["event"]);
        }
        return names;
    }

    TempFolder dir;
    std::filesystem::path data;
    testing::DumpedScene dump;
};

// A run started with the play control, then a jump with the button held for 1.5 seconds every three
// seconds for a minute: most of these end on the toad's head. `after` follows a few seconds later.
std::vector<std::string> recklessRun(const std::string& after) {
    std::vector<std::string> input{"10 tap PlayButton"};
    for (int k = 0; k < 20; ++k) {
        const int down = kFps + k * 3 * kFps;
        input.push_back(std::to_string(down) + " down Space");
        input.push_back(std::to_string(down + kFps * 3 / 2) + " up Space");
    }
    input.push_back(std::to_string(62 * kFps) + " tap " + after);
    return input;
}

TEST(RunPlaythrough, HoldingSpaceStartsTheRideAndTheToadCoversGround) {
    TempFolder data;
    Playthrough run(data.path());
    run.play({"5 down Space"}, 5 + 10 * kFps);
    const json zh = run.fields("toad", "ZhabaController");
    EXPECT_TRUE(zh["isPlaying"]);
    EXPECT_TRUE(zh["clipMode"]) << "still riding";
    EXPECT_GE(run.fields("toad", "Score")["distance"].get<float>(), 20);
    EXPECT_GT(zh["curSpeed"].get<float>(), zh["minSpeed"].get<float>()) << "the descents sped it up";
    EXPECT_TRUE(run.active("gameCam"));
    EXPECT_EQ(zh["hpLeft"], zh["hpMax"]) << "the held button started the run as the play control does";
    const auto events = run.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "start_play"), 1);
}

TEST(RunPlaythrough, AJumpWithASpinHeldForASecondAndAHalfScoresTheJumpAndAFlip) {
    TempFolder data;
    Playthrough run(data.path());
    run.play({"5 down Space", "10 up Space", "120 down Space", "210 up Space"}, 400);
    EXPECT_GE(run.fields("toad", "Score")["score"].get<int>(), 7);
}

TEST(RunPlaythrough, RecklessSpinsEndTheRunAndSecondLivesContinueIt) {
    TempFolder data;
    Playthrough first(data.path());
    first.play(recklessRun("FreeLifeButton"), 62 * kFps + 10);

    const json zh = first.fields("toad", "ZhabaController");
    EXPECT_FALSE(zh["isPlaying"]);
    EXPECT_TRUE(zh["stopPlay"]);
    EXPECT_TRUE(first.active("deathScreen"));
    EXPECT_GT(first.stored("HighDist"), 0);
    EXPECT_GT(first.stored("hp"), 0) << "the run's points became experience";
    EXPECT_EQ(first.stored("SL"), 1);
    const auto events = first.events();
    EXPECT_NE(std::find(events.begin(), events.end(), "start_play"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "death"), events.end());

    // The granted life is still there in the next scene and continues the next finished run.
    Playthrough second(data.path());
    second.play(recklessRun("UseLifeButton"), 62 * kFps + 10);
    const json again = second.fields("toad", "ZhabaController");
    EXPECT_TRUE(again["isPlaying"]);
    EXPECT_TRUE(again["stopPlay"]);
    EXPECT_EQ(again["secondLifes"], 0);
    EXPECT_EQ(second.stored("SL"), 0);
    EXPECT_FALSE(second.active("deathScreen"));
}

TEST(RunPlaythrough, TheDevelopersToadRidesOnThroughRecklessSpins) {
    TempFolder data;
    {
        // A journey longer than the ride, so that it never reaches the city and leaves for the map.
        Log log;
        Settings stored(data.path() / "settings.db", log);
        stored.setInt("DistanceToTargetCity", 100000);
    }
    // The characters met on the way hold the toad while they talk: the rider taps through them.
    std::vector<std::string> input = recklessRun("PlayButton");
    for (int frame = kFps; frame < 62 * kFps; frame += kFps / 4) {
        input.push_back(std::to_string(frame) + " tap DialogNextButton");
        input.push_back(std::to_string(frame + 5) + " tap ChoiceSecondButton");
        input.push_back(std::to_string(frame + 10) + " tap PopupOkButton");
    }
    std::stable_sort(input.begin(), input.end(),
                     [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    Playthrough run(data.path());
    run.play(input, 62 * kFps, {"--dev"});
    const json zh = run.fields("toad", "ZhabaController");
    EXPECT_TRUE(zh["isPlaying"]);
    EXPECT_FALSE(zh["stopPlay"]);
    EXPECT_EQ(zh["hpLeft"], zh["hpMax"]) << "no hit cost a life";
}

// The held button starts a run from the menu, so whether a press reached the game shows in
// whether the run started.
TEST(RunPlaythrough, AWindowThatComesBackWaitsForAPressAndThatPressGoesNoFurther) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        int steppedFrames; // the game's own frame count at the end of 400 frames
        bool started;
    };
    const std::vector<std::string> awayAndBack{"5 window away", "20 window back"};
    auto with = [&](std::vector<std::string> more) {
        auto input = awayAndBack;
        input.insert(input.end(), more.begin(), more.end());
        return input;
    };
    const Case cases[] = {
        {"back, nothing pressed", awayAndBack, 5, false},
        {"a key resumes and is spent", with({"30 down Space"}), 375, false},
        {"the next key plays", with({"30 down Space", "35 up Space", "40 down Space"}), 375, true},
        {"a tap resumes and is spent", with({"30 tap PlayButton"}), 375, false},
        {"the next tap plays", with({"30 tap PlayButton", "40 tap PlayButton"}), 375, true},
        {"a key while away only stays away", {"5 window away", "10 down Space", "20 window back"}, 5, false},
    };
    for (const Case& c : cases) {
        TempFolder data;
        Playthrough run(data.path());
        run.play(c.input, 400);
        EXPECT_EQ(run.dump.json()["frame"], c.steppedFrames) << c.name;
        EXPECT_EQ(run.fields("toad", "ZhabaController")["isPlaying"], c.started) << c.name;
    }
}

} // namespace
} // namespace toad
