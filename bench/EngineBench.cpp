// One frame of a scene of 1000 objects with two busy components each, and loading such a scene.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace toad {

// Trivial work in every step, so the benchmark measures the engine's own cost per component.
class BenchSpinner : public Component {
  public:
    float angle = 0;
    float speed = 1;
    int ticks = 0;
    void onFrame() override { angle += speed * time().deltaTime; }
    void onLateFrame() override { ++ticks; }
    // The decay works against what onFrame adds, so the angle levels off instead of growing for as
    // long as the benchmark runs.
    void onPhysicsStep() override { angle *= 0.999f; }
};
TOAD_COMPONENT(BenchSpinner) {
    t.field("angle", &BenchSpinner::angle);
    t.field("speed", &BenchSpinner::speed);
}

class BenchCounter : public Component {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
    // Leaves the count as it is, but the override gives this component a late step of its own.
    void onLateFrame() override { frames += 0; }
};
TOAD_COMPONENT(BenchCounter) {
    t.field("frames", &BenchCounter::frames);
}

namespace {

// Builds the scene text by hand: object i has the id "o" plus i and stands at x = i, so sceneOf(2)
// gives o0 at 0 and o1 at 1. With 0 objects the array stays empty and the text is still valid
// JSON.
std::string sceneOf(int objects) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        // The comma goes before each object but the first, since JSON allows none after the last.
        json += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i) +
                R"(, 0], "components": [{"type": "BenchSpinner", "fields": {"speed": 2}},)" +
                R"({"type": "BenchCounter"}]})";
    }
    return json + "]}";
}

// Both benchmarks share this folder, and it is kept between runs; creating it again when it exists
// is no error.
std::filesystem::path benchData() {
    auto dir = std::filesystem::temp_directory_path() / "toad-bench-engine";
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    EngineOptions options;
    options.dataDir = benchData();
    options.seed = 1;
    Engine engine(std::move(options));
    // Loaded before the loop, so that the frames alone are timed.
    engine.loadSceneFromText("Bench", sceneOf(1000));
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// The engine's cost per frame step as the scene grows: N objects, one counting component each,
// one frame without a physics step. The figure is the time of one callback; with the components
// walked in order it should not grow with N.
void BM_FrameCallbackCost(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    EngineOptions options;
    options.dataDir = benchData();
    options.seed = 1;
    options.openAudioDevice = false;
    Engine engine(std::move(options));
    std::string json = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        json += std::string(i ? "," : "") + R"({"position": [)" + std::to_string(i % 100) + ", " +
                std::to_string(i / 100) + R"(], "components": [{"type": "BenchCounter"}]})";
    }
    engine.loadSceneFromText("Bench", json + "]}");
    engine.setTimeScale(0); // frame steps only
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
    }
    state.counters["ns_per_callback"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCallbackCost)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    EngineOptions options;
    options.dataDir = benchData();
    options.seed = 1;
    Engine engine(std::move(options));
    // Built once outside the loop, which keeps the string building out of the measured load.
    const std::string text = sceneOf(1000);
    for (auto _ : state) {
        engine.loadSceneFromText("Bench", text);
    }
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace toad
