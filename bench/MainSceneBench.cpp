// One frame of the run scene in the middle of a run over the dunes of seed 1: headless without
// drawing, and the same frame drawn by the software renderer at 1280x720.

#include "bench/BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "run/ZhabaController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace toad {
namespace {

// Ten seconds in: the first tiles lie behind, and the generator is adding and removing them.
constexpr int kWarmUpFrames = 600;
// Thirty seconds of riding from there.
constexpr int kMeasuredFrames = 1800;

struct MidRun {
    MidRun() : engine(options()) {
        std::string error;
        if (!engine.loadScene("Main", &error)) {
            throw std::runtime_error(error);
        }
        Object* play = engine.scene().findByName("PlayButton");
        toad = engine.scene().findById("toad");
        if (play == nullptr || toad == nullptr) {
            throw std::runtime_error("the Main scene has no play control or toad");
        }
        frame();
        play->getComponent<Button>()->tap();
        frame();
        // No hit ends the run while it is measured.
        toad->getComponent<ZhabaController>()->isGod = true;
        for (int i = 0; i < kWarmUpFrames; ++i) {
            frame();
        }
    }
    static EngineOptions options() {
        EngineOptions o;
        o.dataDir = bench::freshDataFolder("toad-bench-main-scene");
        o.seed = 1;
        return o;
    }
    void frame() { bench::stepFrame(engine); }

    Engine engine;
    Object* toad = nullptr;
};

void reportRide(benchmark::State& state, const MidRun& run, float startX) {
    state.counters["world units ridden"] = run.toad->position().x - startX;
}

void BM_MainSceneFrameMidRun(benchmark::State& state) {
    MidRun run;
    const float startX = run.toad->position().x;
    for (auto _ : state) {
        run.frame();
    }
    reportRide(state, run, startX);
}
BENCHMARK(BM_MainSceneFrameMidRun)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

void BM_MainSceneFrameMidRunDrawn(benchmark::State& state) {
    MidRun run;
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(run.engine.log(), error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->render(run.engine.scene()); // fonts opened, the still texts rendered once
    const float startX = run.toad->position().x;
    for (auto _ : state) {
        run.frame();
        renderer->render(run.engine.scene());
    }
    reportRide(state, run, startX);
}
BENCHMARK(BM_MainSceneFrameMidRunDrawn)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// The same ride with a jump every second and a half, recorded as every session is (argument 1) or
// not (0): what keeping a replay costs a frame.
void BM_MainSceneFrameMidRunRecorded(benchmark::State& state) {
    MidRun run;
    run.engine.recorder().setEnabled(state.range(0) == 1);
    int frame = 0;
    for (auto _ : state) {
        run.engine.input().beginFrame();
        if (frame % 90 == 0) {
            run.engine.input().keyDown(Input::space());
        } else if (frame % 90 == 6) {
            run.engine.input().keyUp(Input::space());
        }
        ++frame;
        run.engine.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MainSceneFrameMidRunRecorded)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames);

} // namespace
} // namespace toad
