// Players of every kind ride the default journey from Da to Lork on seeds 1 to 10, each as an
// input file played by the real executable, on a new player's first journey and on the sixth.
// All of them read through whatever the characters on the dunes say, so only the riding
// differs. Each file is written by the player watching the ride in-process (the same seed lays
// the same dunes and characters for the replay).
//
// The first journey is gentle: a player who jumps at what they see, even late and missing one
// cactus in five, arrives, and so does most often one who taps blindly at a steady pace; one who
// never jumps, or spins too long to land, does not. Later journeys ask for more.

#include "tests/support/JourneyBots.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "run/ZhabaController.h"
#include "state/SettingsKeys.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TempFolder;

constexpr int kSeeds = 10;
constexpr double kLongestRide = 120;
// The game's own step, written as the executable reads it, so that the replay steps exactly as
// the recording did.
const std::string kDtText = "0.016667";
const float kDt = std::stof(kDtText);

struct Outcome {
    bool arrived = false;
    bool ended = false; // the last life was lost
};

void startWith(Settings& settings, int legsRidden) {
    keys::legsRidden.set(settings, legsRidden);
}

// Rides the journey in-process with `hands`, and writes down each press as an input file.
std::string recordInput(std::uint32_t seed, int legsRidden, bots::Hands hands) {
    TempFolder data;
    EngineOptions options;
    options.dataDir = data.path();
    options.seed = seed;
    options.openAudioDevice = false;
    Engine engine(std::move(options));
    startWith(engine.settings(), legsRidden);
    std::string error;
    EXPECT_TRUE(engine.loadScene("Main", &error)) << error;
    return bots::rideJourney(engine, std::move(hands), kDt, kLongestRide).input;
}

Outcome ride(std::uint32_t seed, int legsRidden, const std::string& input) {
    TempFolder dir;
    std::ofstream(dir.path() / "input.txt") << input;
    const auto data = dir.path() / "data";
    {
        EngineOptions options;
        options.dataDir = data;
        options.openAudioDevice = false;
        Engine engine(std::move(options));
        startWith(engine.settings(), legsRidden);
        engine.flush();
    }
    const int frames = static_cast<int>(kLongestRide / kDt) + 20;
    const auto run = testing::runToad({"--headless", "--frames", std::to_string(frames), "--dt",
                                       std::to_string(kDt), "--seed", std::to_string(seed), "--data-dir",
                                       data.string(), "--input", (dir.path() / "input.txt").string(),
                                       "--dump-scene", (dir.path() / "dump.json").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Outcome outcome;
    outcome.arrived = testing::storedString(data / "settings.db", "CurrentCity") == "Lork";
    const auto dump = testing::DumpedScene::read(dir.path() / "dump.json");
    if (const nlohmann::json* toad = dump.fields("toad", "ZhabaController")) {
        outcome.ended = (*toad)["stopPlay"];
    }
    return outcome;
}

// Each seed's input file is recorded first, on this thread (the engines of one process share one
// SDL); then each seed's ride replays it in its own process, all at once.
std::vector<Outcome> rideEverySeed(const bots::Player& player, int legsRidden) {
    std::vector<std::string> inputs;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        inputs.push_back(recordInput(seed, legsRidden, player.make()));
    }
    std::vector<std::future<Outcome>> rides;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        rides.push_back(
            std::async(std::launch::async, [&, seed] { return ride(seed, legsRidden, inputs[seed - 1]); }));
    }
    std::vector<Outcome> outcomes;
    for (auto& r : rides) {
        outcomes.push_back(r.get());
    }
    return outcomes;
}

// One letter a seed: A arrived, X lost the last life, - neither when the time ran out.
std::string seedByLetter(const std::vector<Outcome>& outcomes) {
    std::string letters;
    for (const Outcome& o : outcomes) {
        letters += o.arrived ? 'A' : o.ended ? 'X' : '-';
    }
    return letters;
}

int arrivals(const std::vector<Outcome>& outcomes) {
    int n = 0;
    for (const Outcome& o : outcomes) {
        n += o.arrived;
    }
    return n;
}

TEST(JourneyBots, TheFirstJourneyLetsThePlayersWhoJumpThroughAndTheSixthAsksForMore) {
    struct Expected {
        int atLeast;
        int atMost;
    };
    const std::map<std::string, Expected> firstJourney{{"idle", {0, 2}},
                                                       {"steady tapper", {6, kSeeds}},
                                                       {"late watcher", {8, kSeeds}},
                                                       {"long spins", {0, 2}}};
    std::map<std::string, int> first;
    for (const auto& [name, expected] : firstJourney) {
        const bots::Player& player = *bots::playerNamed(name);
        const auto outcomes = rideEverySeed(player, 0);
        first[name] = arrivals(outcomes);
        std::printf("first journey, %-13s arrived %2d (%s)\n", player.name, arrivals(outcomes),
                    seedByLetter(outcomes).c_str());
        EXPECT_GE(arrivals(outcomes), expected.atLeast) << name;
        EXPECT_LE(arrivals(outcomes), expected.atMost) << name;
    }
    const bots::Player& tapper = *bots::playerNamed("steady tapper");
    const auto sixth = rideEverySeed(tapper, 5);
    std::printf("sixth journey, %-13s arrived %2d (%s)\n", tapper.name, arrivals(sixth),
                seedByLetter(sixth).c_str());
    EXPECT_LT(arrivals(sixth), first[tapper.name]) << "the journeys ridden make the dunes harder";
}

} // namespace
} // namespace toad
