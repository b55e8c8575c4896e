// The in-process part of the boot: the engine made over an earlier player's data folder and the
// Main scene loaded with every part it includes, headless and without a sound device. The whole
// process, with the libraries it loads, is timed by bench/boot.sh.

#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace toad {
namespace {

EngineOptions headlessOptions() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "toad-bench-boot";
    std::filesystem::create_directories(o.dataDir);
    o.seed = 1;
    o.openAudioDevice = false;
    return o;
}

void BM_LoadMainScene(benchmark::State& state) {
    Engine engine(headlessOptions());
    engine.log().setSink([](LogLevel, const std::string&) {});
    std::string error;
    for (auto _ : state) {
        if (!engine.loadScene("Main", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// Back from the cargo screen to the run, as a player goes between deliveries: the Main scene
// loaded over the Cargo scene, the later loads of a process (its files parsed by an earlier one).
void BM_LoadMainSceneFromCargo(benchmark::State& state) {
    Engine engine(headlessOptions());
    engine.log().setSink([](LogLevel, const std::string&) {});
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        const bool cargo = engine.loadScene("Cargo", &error);
        state.ResumeTiming();
        if (!cargo || !engine.loadScene("Main", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_LoadMainSceneFromCargo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineStart(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine(headlessOptions());
        benchmark::DoNotOptimize(&engine);
    }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace toad
