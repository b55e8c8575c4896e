// One frame of the fight with Pepe, headless and without drawing: the launcher turns, a rocket
// flies at the toad and is judged against its tilt, while the dunes of Pepe's stretch go by.

#include "bench/BenchSupport.h"
#include "encounters/NPCManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace toad {
namespace {

// How long a ride may take to reach Pepe before the next seed is tried.
constexpr int kRideToPepeFrames = 6000;
constexpr int kSeedsToTry = 16;
// Half a second into the fight, when the launcher has turned and fired; the measure stays within
// the few seconds the toad needs to cross Pepe's stretch.
constexpr int kIntoTheFightFrames = 30;
constexpr int kMeasuredFrames = 180;

struct PepeFight {
    std::unique_ptr<Engine> engine;
    const NPCManager* characters = nullptr;
    const Object* launcher = nullptr;
};

// A run of the seed that reached Pepe and is a second into his fight, or none when the seed's
// dunes do not lead there soon enough.
PepeFight rideToPepe(int seed) {
    EngineOptions options;
    options.dataDir = bench::freshDataFolder("toad-bench-pepe-fight");
    options.seed = static_cast<std::uint32_t>(seed);
    options.developer = true; // rockets are judged, but no hit ends the run
    PepeFight fight;
    fight.engine = std::make_unique<Engine>(std::move(options));
    Engine& engine = *fight.engine;
    engine.settings().setInt("QrertonDF", 1); // Pepe's dunes are open
    engine.settings().setInt("DistanceToTargetCity", 1000000);
    engine.settings().setInt("tutorial_wind", 1);
    if (!engine.loadScene("Main")) {
        return {};
    }
    Object* play = engine.scene().findByName("PlayButton");
    fight.launcher = engine.scene().findById("rocketLauncher");
    fight.characters = engine.scene().findComponent<NPCManager>();
    if (play == nullptr || fight.launcher == nullptr || fight.characters == nullptr) {
        return {};
    }
    bench::stepFrame(engine);
    play->getComponent<Button>()->tap();
    for (int i = 0; i < kRideToPepeFrames && !fight.characters->pepeFightRunning(); ++i) {
        bench::stepFrame(engine);
    }
    for (int i = 0; i < kIntoTheFightFrames; ++i) {
        bench::stepFrame(engine);
    }
    if (!fight.characters->pepeFightRunning() || !fight.launcher->activeInHierarchy()) {
        return {};
    }
    return fight;
}

void BM_FrameOfThePepeFight(benchmark::State& state) {
    PepeFight fight;
    for (int seed = 1; seed <= kSeedsToTry && !fight.engine; ++seed) {
        fight = rideToPepe(seed);
    }
    if (!fight.engine) {
        state.SkipWithError("no ride reached Pepe's fight");
        return;
    }
    for (auto _ : state) {
        bench::stepFrame(*fight.engine);
    }
    if (!fight.characters->pepeFightRunning() || !fight.launcher->activeInHierarchy()) {
        state.SkipWithError("the fight ended while it was measured");
        return;
    }
    state.counters["objects"] = static_cast<double>(fight.engine->scene().objectCount());
}
BENCHMARK(BM_FrameOfThePepeFight)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

} // namespace
} // namespace toad
