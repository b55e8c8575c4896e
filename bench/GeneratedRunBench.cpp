// One frame of the run scene in the middle of a run on generated dunes, headless and without
// drawing: the toad rides on, tiles are laid ahead and removed behind it.

#include "bench/BenchSupport.h"
#include "interface/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "run/TileGenerator.h"
#include "run/ToadAudio.h"
#include "run/ZhabaController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace toad {
namespace {

// Far enough into the run that the start lies behind and every step has its usual work.
constexpr int kWarmUpFrames = 600;
// The frames measured, a minute of riding: a fixed count, so every one of them is a frame of the
// ride rather than of a toad standing after it.
constexpr int kMeasuredFrames = 3600;

// Takes the music player and the toad's ride sounds out of the scene, to weigh what sound costs a
// frame of the ride.
void removeSound(Scene& scene) {
    for (AudioManager* manager : scene.componentsOf<AudioManager>()) {
        manager->object().remove();
    }
    for (ToadAudio* rideSounds : scene.componentsOf<ToadAudio>()) {
        rideSounds->object().remove();
    }
}

// Argument 1: with the music player and the ride sounds, as the game plays; 0: without them.
void BM_FrameOfAGeneratedRun(benchmark::State& state) {
    EngineOptions options;
    options.dataDir = bench::freshDataFolder("toad-bench-generated-run");
    options.seed = 3;
    options.openAudioDevice = false; // a headless run, as the game's own
    Engine engine(std::move(options));
    engine.settings().setInt("QrertonDF", 1); // every biome, not only the open desert
    engine.settings().setInt("DistanceToTargetCity", 1000000);
    // A rider who has seen the wind hint: showing it stops the game's time until it is closed,
    // and frames of a stopped game cost next to nothing.
    engine.settings().setInt("tutorial_wind", 1);
    std::string error;
    if (!engine.loadScene("Main", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Object* play = engine.scene().findByName("PlayButton");
    Object* toad = engine.scene().findById("toad");
    if (play == nullptr || toad == nullptr || engine.scene().findComponent<TileGenerator>() == nullptr) {
        state.SkipWithError("the Main scene has no play control, toad or tile generator");
        return;
    }
    if (state.range(0) == 0) {
        removeSound(engine.scene());
    }
    bench::stepFrame(engine);
    play->getComponent<Button>()->tap();
    bench::stepFrame(engine);
    // An endless ride: no hit ends it while the benchmark measures.
    toad->getComponent<ZhabaController>()->isGod = true;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        bench::stepFrame(engine);
    }
    const float startX = toad->position().x;
    const double startTime = engine.time().sinceLoad;
    for (auto _ : state) {
        bench::stepFrame(engine);
    }
    const Object* rider = engine.scene().findById("toad");
    if (engine.time().timeScale <= 0 || rider == nullptr ||
        !rider->getComponent<ZhabaController>()->isPlaying) {
        state.SkipWithError("the ride stopped while it was measured");
        return;
    }
    state.counters["world units ridden"] = rider->position().x - startX;
    state.counters["game seconds"] = engine.time().sinceLoad - startTime;
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_FrameOfAGeneratedRun)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames);

} // namespace
} // namespace toad
