// The journey as a cycle, played through the real binary with an input file: a fresh install
// rides from Da to Lork, the map opens there, the player picks Qrerton and rides on to it.

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace toad {
namespace {

using nlohmann::json;
using testing::runToad;
using testing::storedInt;
using testing::storedString;

// The player taps through whatever the characters on the dunes say, always taking the second
// answer (riding on), and keeps away from the map's controls while riding.
void talkThrough(std::string& input, int from, int to) {
    for (int frame = from; frame < to; frame += 15) {
        input += std::to_string(frame) + " tap DialogNextButton\n" + std::to_string(frame + 5) +
                 " tap ChoiceSecondButton\n" + std::to_string(frame + 10) + " tap PopupOkButton\n";
    }
}

// With seed 3 and an invulnerable toad the first arrival comes before frame 2100 and the second
// before frame 4500; the taps on the map leave a margin on both sides.
std::string cycleInput() {
    std::string input = "# play, arrive at Lork, pick Qrerton, ride there\n10 tap PlayButton\n";
    talkThrough(input, 30, 2600);
    input += "2700 tap QrertonButton\n2760 tap RideButton\n2800 tap PlayButton\n";
    talkThrough(input, 2830, 6000);
    return input;
}

class MapCycle : public ::testing::Test {
  protected:
    // Plays a fresh install up to `frames`, and reads the scene it ends in.
    void playTo(int frames, const std::string& input = cycleInput(),
                const std::vector<std::string>& more = {}) {
        std::filesystem::remove_all(data);
        std::ofstream(dir.path() / "cycle.txt") << input;
        std::vector<std::string> args = {"--headless",   "--dev",
                                         "--seed",       "3",
                                         "--frames",     std::to_string(frames),
                                         "--data-dir",   data.string(),
                                         "--input",      (dir.path() / "cycle.txt").string(),
                                         "--dump-scene", (dir.path() / "dump.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        const auto run = runToad(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        dump = testing::DumpedScene::read(dir.path() / "dump.json");
    }
    std::string stored(const std::string& key) const { return storedString(data / "settings.db", key); }
    std::string labelText(const std::string& id) const {
        return dump.labelText(id).value_or("(no label " + id + ")");
    }
    struct Track {
        std::string clip;
        double position = 0;
    };
    // The music tracks that play in the dump: looping sources under the music player.
    std::vector<Track> playingTracks() const {
        std::vector<Track> playing;
        for (const json* object : dump.everyObject()) {
            const json* f = testing::DumpedScene::componentFields(*object, "SoundSource");
            if (f != nullptr && f->value("loop", false) && f->value("playing", false) &&
                (*f)["clip"].get<std::string>().starts_with("music_")) {
                playing.push_back({(*f)["clip"], (*f)["position"]});
            }
        }
        return playing;
    }
    std::vector<json> arrivals() const {
        std::vector<json> found;
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const json event = json::parse(line);
            if (event["event"] == "arrive_to_city") {
                found.push_back(event["params"]);
            }
        }
        return found;
    }

    testing::TempFolder dir;
    std::filesystem::path data = dir.path() / "data";
    testing::DumpedScene dump;
};

TEST_F(MapCycle, ArrivalOpensTheMapAtLorkWithARandomNeighbourAsTheTarget) {
    playTo(2690);
    EXPECT_EQ(dump.json()["scene"], "Map");
    EXPECT_EQ(stored("CurrentCity"), "Lork");
    const std::string target = stored("TargetCity");
    EXPECT_TRUE(target == "Da" || target == "Qrerton" || target == "Flark") << target;
    const int distance = storedInt(data / "settings.db", "DistanceToTargetCity");
    EXPECT_EQ(labelText("distanceLabel"), std::to_string(distance) + " m.");
}

TEST_F(MapCycle, QrertonIsPickedRiddenToAndReached) {
    playTo(2720);
    EXPECT_EQ(stored("TargetCity"), "Qrerton");
    EXPECT_EQ(storedInt(data / "settings.db", "DistanceToTargetCity"), 156);
    EXPECT_EQ(labelText("distanceLabel"), "156 m.");
    EXPECT_EQ(storedInt(data / "settings.db", "QrertonDF"), -999) << "not before the toad is there";

    playTo(2790);
    EXPECT_EQ(dump.json()["scene"], "Main");
    EXPECT_EQ(labelText("routeLabel"), "Your current route: Lork -> Qrerton (156 m.)");

    playTo(6000);
    EXPECT_EQ(dump.json()["scene"], "Map");
    EXPECT_EQ(stored("CurrentCity"), "Qrerton");
    EXPECT_EQ(storedInt(data / "settings.db", "QrertonDF"), 1);
    const std::vector<json> reached = arrivals();
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1]["current"], "Lork");
    EXPECT_EQ(reached[1]["target"], "Qrerton");
}

// The ride's track plays on through the arrival and onto the map, never started anew: on the map
// it stands as far into its loop as the frames since the ride say.
TEST_F(MapCycle, TheRidesTrackPlaysOnThroughTheArrivalOntoTheMap) {
    constexpr int kRiding = 1200;
    constexpr int kOnMap = 2690;
    playTo(kRiding);
    ASSERT_EQ(dump.json()["scene"], "Main");
    const std::vector<Track> riding = playingTracks();
    ASSERT_EQ(riding.size(), 1u);

    playTo(kOnMap);
    ASSERT_EQ(dump.json()["scene"], "Map");
    const std::vector<Track> onMap = playingTracks();
    ASSERT_EQ(onMap.size(), 1u);
    EXPECT_EQ(onMap[0].clip, riding[0].clip);
    testing::TestEngine t;
    const double loop = t.engine().audio().clipSeconds(riding[0].clip, 1.0f);
    ASSERT_GT(loop, 0.0);
    const double expected = std::fmod(riding[0].position + (kOnMap - kRiding) / 60.0, loop);
    const double off = std::fmod(std::abs(onMap[0].position - expected), loop);
    EXPECT_LT(std::min(off, loop - off), 0.2) << "on the map at " << onMap[0].position << " s, ridden at "
                                              << riding[0].position << " s of " << loop;
}

TEST_F(MapCycle, TheMapsSettingsLeadBackToTheMapWithItsMusic) {
    playTo(40, "20 tap SettingsButton\n", {"--scene", "Map"});
    EXPECT_EQ(dump.json()["scene"], "Settings");
    EXPECT_EQ(stored("SettingsFrom"), "Map");

    playTo(120, "20 tap SettingsButton\n60 tap BackButton\n", {"--scene", "Map"});
    EXPECT_EQ(dump.json()["scene"], "Map");
    EXPECT_EQ(playingTracks().size(), 1u) << "the map's music player starts afresh after Settings";
}

} // namespace
} // namespace toad
