// Three players ride the default journey from Da to Lork on seeds 1 to 10, each as an input file
// played by the real executable:
//  - idle: taps PLAY and touches nothing more;
//  - careful: a short tap on the button a moment before each cactus, the file written by a
//    player who watches the dunes ahead (the same seed lays the same dunes for the replay);
//  - careless: holds the button for a second and a half at every jump.
// A run that demands play lets the careful player through and stops the other two.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "run/Death.h"
#include "run/ZhabaController.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TempFolder;

constexpr int kFps = 60;
constexpr int kPlayFrame = 10;
constexpr int kMinute = 60 * kFps;
constexpr int kSeeds = 10;
constexpr int kTapFrames = 3;
// The careful player taps when the cactus is this many seconds of riding ahead: the jump then
// carries the toad over it near the top of its arc.
constexpr float kLeadSeconds = 0.7f;

std::string idleInput() {
    return std::to_string(kPlayFrame) + " tap PlayButton\n";
}

std::string carelessInput() {
    std::string input = idleInput();
    for (int down = kFps; down < kMinute + kFps; down += 3 * kFps) {
        input += std::to_string(down) + " down Space\n" + std::to_string(down + kFps * 3 / 2) + " up Space\n";
    }
    return input;
}

// The nearest cactus still ahead of the toad, as a distance along x; a large number when none.
float nextCactusAhead(const Scene& scene, const Object& toad) {
    float nearest = 1e9f;
    for (Death* hazard : scene.componentsOf<Death>()) {
        if (hazard->isHead || !hazard->object().activeInHierarchy()) {
            continue;
        }
        const float ahead = hazard->object().position().x - toad.position().x;
        if (ahead > 0 && ahead < nearest) {
            nearest = ahead;
        }
    }
    return nearest;
}

// Rides the journey in-process as a player who watches the dunes and writes down each press.
std::string carefulInput(std::uint32_t seed) {
    TempFolder data;
    EngineOptions options;
    options.dataDir = data.path();
    options.seed = seed;
    Engine engine(std::move(options));
    std::string error;
    EXPECT_TRUE(engine.loadScene("Main", &error)) << error;
    std::string input = idleInput();
    const Object& toad = *engine.scene().findById("toad");
    const auto& zh = *toad.getComponent<ZhabaController>();
    Button& play = *engine.scene().findByName("PlayButton")->getComponent<Button>();
    int releaseAt = -1;
    for (int frame = 0; frame < 2 * kMinute; ++frame) {
        engine.input().beginFrame();
        // As the input file's tap: a press in one frame and the release in the next.
        if (frame == kPlayFrame) {
            play.press();
        } else if (frame == kPlayFrame + 1) {
            play.release();
        }
        if (frame == releaseAt) {
            engine.input().keyUp(Input::space());
            input += std::to_string(frame) + " up Space\n";
        } else if (releaseAt < frame && zh.isPlaying && zh.clipMode &&
                   nextCactusAhead(engine.scene(), toad) < zh.curSpeed * kLeadSeconds) {
            engine.input().keyDown(Input::space());
            input += std::to_string(frame) + " down Space\n";
            releaseAt = frame + kTapFrames;
        }
        engine.frame(1.0f / kFps);
        if (zh.stopPlay || engine.settings().getString("CurrentCity") == "Lork") {
            break;
        }
    }
    return input;
}

struct Outcome {
    bool arrived = false;
    bool ended = false; // the last life was lost
};

Outcome ride(std::uint32_t seed, const std::string& input, int frames) {
    TempFolder dir;
    std::ofstream(dir.path() / "input.txt") << input;
    const auto data = dir.path() / "data";
    const auto run =
        testing::runToad({"--headless", "--frames", std::to_string(frames), "--seed", std::to_string(seed),
                          "--data-dir", data.string(), "--input", (dir.path() / "input.txt").string(),
                          "--dump-scene", (dir.path() / "dump.json").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Outcome outcome;
    outcome.arrived = testing::storedString(data / "settings.db", "CurrentCity") == "Lork";
    const auto dump = nlohmann::json::parse(testing::readText(dir.path() / "dump.json"));
    for (const auto& object : dump["objects"]) {
        if (object.value("id", "") == "toad") {
            for (const auto& c : object["components"]) {
                if (c["type"] == "ZhabaController") {
                    outcome.ended = c["fields"]["stopPlay"];
                }
            }
        }
    }
    return outcome;
}

// Each seed's ride on its own thread: the rides share nothing but the executable.
std::vector<Outcome> rideEverySeed(const std::function<std::string(std::uint32_t)>& inputFor, int frames) {
    std::vector<std::future<Outcome>> rides;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        rides.push_back(
            std::async(std::launch::async, [&, seed] { return ride(seed, inputFor(seed), frames); }));
    }
    std::vector<Outcome> outcomes;
    for (auto& r : rides) {
        outcomes.push_back(r.get());
    }
    return outcomes;
}

int arrivals(const std::vector<Outcome>& outcomes) {
    int n = 0;
    for (const Outcome& o : outcomes) {
        n += o.arrived;
    }
    return n;
}

TEST(JourneyBots, TheJourneyLetsTheCarefulPlayerThroughAndStopsTheIdleAndTheCareless) {
    const auto idle = rideEverySeed([](std::uint32_t) { return idleInput(); }, 2 * kMinute);
    const auto careful = rideEverySeed(carefulInput, 2 * kMinute);
    const auto careless = rideEverySeed([](std::uint32_t) { return carelessInput(); }, kMinute + kPlayFrame);
    int carelessEnded = 0;
    for (const Outcome& o : careless) {
        carelessEnded += o.ended;
    }
    std::printf("journey bots on seeds 1-10: idle arrived %d, careful arrived %d, careless ended within a "
                "minute %d\n",
                arrivals(idle), arrivals(careful), carelessEnded);
    EXPECT_LE(arrivals(idle), 3);
    EXPECT_GE(arrivals(careful), 9);
    EXPECT_EQ(carelessEnded, kSeeds);
}

} // namespace
} // namespace toad
