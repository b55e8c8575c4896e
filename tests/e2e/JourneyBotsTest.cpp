// Three players ride the default journey from Da to Lork on seeds 1 to 10, each as an input file
// played by the real executable:
//  - idle: taps PLAY and never jumps;
//  - careful: a short tap on the button a moment before each cactus;
//  - careless: holds the button for a second and a half at every jump, one every three seconds.
// All three read through whatever the characters on the dunes say, so only the riding differs.
// Each file is written by a player who watches the ride in-process (the same seed lays the same
// dunes and characters for the replay). A run that demands play lets the careful player through
// and stops the other two.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "run/Death.h"
#include "run/ZhabaController.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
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

// Whether the bot holds the button in this frame of the ride.
using Hands = std::function<bool(int frame, const Scene& scene, const Object& toad)>;

bool idleHands(int, const Scene&, const Object&) {
    return false;
}

bool carelessHands(int frame, const Scene&, const Object&) {
    return frame >= kFps && (frame - kFps) % (3 * kFps) < kFps * 3 / 2;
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

Hands carefulHands() {
    return [tapEnd = -1](int frame, const Scene& scene, const Object& toad) mutable {
        if (frame < tapEnd) {
            return true;
        }
        const auto& zh = *toad.getComponent<ZhabaController>();
        if (frame > tapEnd && zh.isPlaying && zh.clipMode &&
            nextCactusAhead(scene, toad) < zh.curSpeed * kLeadSeconds) {
            tapEnd = frame + kTapFrames;
            return true;
        }
        return false;
    };
}

// The control of an open dialogue that moves it on: the next line, or the second answer (the
// altar's "Ride on": a player on a journey does not stay to pray).
Button* shownDialogueControl(const Scene& scene) {
    for (const char* name : {"DialogNextButton", "ChoiceSecondButton"}) {
        Object* control = scene.findByName(name);
        if (control != nullptr && control->activeInHierarchy()) {
            return control->getComponent<Button>();
        }
    }
    return nullptr;
}

// Rides the journey in-process with `hands` on the button, after a tap on PLAY, reading on
// through dialogues, and writes down each press as an input file.
std::string recordInput(std::uint32_t seed, Hands hands, int frames) {
    TempFolder data;
    EngineOptions options;
    options.dataDir = data.path();
    options.seed = seed;
    Engine engine(std::move(options));
    std::string error;
    EXPECT_TRUE(engine.loadScene("Main", &error)) << error;
    std::string input = std::to_string(kPlayFrame) + " tap PlayButton\n";
    const Object& toad = *engine.scene().findById("toad");
    const auto& zh = *toad.getComponent<ZhabaController>();
    Button& play = *engine.scene().findByName("PlayButton")->getComponent<Button>();
    bool held = false;
    Button* tapped = nullptr; // a control pressed last frame, released in this one
    int nextRead = 0;
    for (int frame = 0; frame < frames; ++frame) {
        engine.input().beginFrame();
        // As the input file's tap: a press in one frame and the release in the next.
        if (frame == kPlayFrame) {
            play.press();
        } else if (frame == kPlayFrame + 1) {
            play.release();
        }
        if (tapped != nullptr) {
            tapped->release();
            tapped = nullptr;
        } else if (Button* talk = shownDialogueControl(engine.scene());
                   talk != nullptr && frame >= nextRead) {
            // Someone on the dunes talks: the player reads on, a tap every third of a second.
            talk->press();
            tapped = talk;
            input += std::to_string(frame) + " tap " + talk->object().name() + "\n";
            nextRead = frame + kFps / 3;
        }
        if (frame > kPlayFrame + 1) {
            const bool hold = hands(frame, engine.scene(), toad);
            if (hold != held) {
                hold ? engine.input().keyDown(Input::space()) : engine.input().keyUp(Input::space());
                input += std::to_string(frame) + (hold ? " down Space\n" : " up Space\n");
                held = hold;
            }
        }
        engine.frame(1.0f / kFps);
        // Arrival loads the map and removes the toad: the city is read before the toad is.
        if (engine.settings().getString("CurrentCity") == "Lork" || zh.stopPlay) {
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
    const auto dump = testing::DumpedScene::read(dir.path() / "dump.json");
    if (const nlohmann::json* toad = dump.fields("toad", "ZhabaController")) {
        outcome.ended = (*toad)["stopPlay"];
    }
    return outcome;
}

// Each seed's input file is recorded first, on this thread (the engines of one process share one
// SDL); then each seed's ride replays it in its own process, all at once.
std::vector<Outcome> rideEverySeed(const std::function<Hands()>& handsFor, int frames) {
    std::vector<std::string> inputs;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        inputs.push_back(recordInput(seed, handsFor(), frames));
    }
    std::vector<std::future<Outcome>> rides;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        rides.push_back(
            std::async(std::launch::async, [&, seed] { return ride(seed, inputs[seed - 1], frames); }));
    }
    std::vector<Outcome> outcomes;
    for (auto& r : rides) {
        outcomes.push_back(r.get());
    }
    return outcomes;
}

// One letter a seed: A arrived, X lost the last life, - neither when the frames ran out.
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

TEST(JourneyBots, TheJourneyLetsTheCarefulPlayerThroughAndStopsTheIdleAndTheCareless) {
    const auto idle = rideEverySeed([] { return Hands(idleHands); }, 2 * kMinute);
    const auto careful = rideEverySeed(carefulHands, 2 * kMinute);
    const auto careless = rideEverySeed([] { return Hands(carelessHands); }, kMinute + kPlayFrame);
    int carelessEnded = 0;
    for (const Outcome& o : careless) {
        carelessEnded += o.ended;
    }
    std::printf("journey bots on seeds 1-10: idle arrived %d (%s), careful arrived %d (%s), careless ended "
                "within a minute %d (%s)\n",
                arrivals(idle), seedByLetter(idle).c_str(), arrivals(careful), seedByLetter(careful).c_str(),
                carelessEnded, seedByLetter(careless).c_str());
    EXPECT_LE(arrivals(idle), 3);
    EXPECT_GE(arrivals(careful), 9);
    EXPECT_EQ(carelessEnded, kSeeds);
}

} // namespace
} // namespace toad
