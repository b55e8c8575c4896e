// A headless 1280x720 frame in the software renderer, laid out like a run: a camera of size 40,
// 200 polygons (six dune tiles filled down to the bottom of the view and star-shaped rocks
// strewn over the dunes) and 30 labels on a canvas.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace toad {

namespace {

constexpr int kPolygons = 200;
constexpr int kGroundStrips = 6;
constexpr int kLabels = 30;

std::string number(float f) {
    return std::to_string(f);
}

// A concave star of ten corners, 3 to 9 world units across.
std::string star(int i) {
    std::string points;
    for (int k = 0; k < 10; ++k) {
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 5;
        const float r = (k % 2 == 0 ? 1.5f : 0.6f) * (1 + static_cast<float>(i % 3));
        points += (k ? ", [" : "[") + number(std::cos(angle) * r) + ", " + number(std::sin(angle) * r) + "]";
    }
    const float x = static_cast<float>(i % 20) * 7 - 66;
    const float y = static_cast<float>(i / 20) * 7 - 30;
    return R"({"position": [)" + number(x) + ", " + number(y) +
           R"(], "components": [{"type": "Shape", "fields": {"kind": "Polygon", "color": [0.8, 0.5, 0.2, 1], "order": )" +
           std::to_string(i % 5) + R"(, "points": [)" + points + "]}}]}";
}

// A dune tile: a ground line of 60 points over 29.5 units, filled down to the bottom of the view.
std::string groundStrip(int i) {
    std::string points;
    for (int k = 0; k < 60; ++k) {
        const float x = static_cast<float>(k) * 0.5f;
        const float y = std::sin(x * 0.3f + static_cast<float>(i) * 29.5f * 0.3f) * 6;
        points += (k ? ", [" : "[") + number(x) + ", " + number(y) + "]";
    }
    return R"({"position": [)" + number(static_cast<float>(i) * 29.5f - 80) +
           R"(, -15], "components": [{"type": "Shape", "fields": {"kind": "Polygon", "fillToBottom": true, "order": -1,)" +
           R"( "color": [0.9, 0.8, 0.5, 1], "points": [)" + points + "]}}]}";
}

std::string label(int i) {
    const float x = static_cast<float>(i % 5) * 250 - 500;
    const float y = static_cast<float>(i / 5) * 100 - 250;
    return R"({"id": "label)" + std::to_string(i) + R"(", "position": [)" + number(x) + ", " + number(y) +
           R"(], "components": [{"type": "UIRect", "fields": {"sizeDelta": [240, 60]}},)" +
           R"({"type": "Label", "fields": {"fontSize": 22, "alignment": "Centre", "text": "Монет: )" +
           std::to_string(i * 7) + R"( coins"}}]})";
}

std::string benchScene() {
    std::string json =
        R"({"objects": [{"id": "camera", "components": [{"type": "Camera", "fields": {"size": 40}}]})";
    for (int i = 0; i < kPolygons - kGroundStrips; ++i) {
        json += ", " + star(i);
    }
    for (int i = 0; i < kGroundStrips; ++i) {
        json += ", " + groundStrip(i);
    }
    json += R"(, {"id": "canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < kLabels; ++i) {
        json += (i ? ", " : "") + label(i);
    }
    return json + "]}]}";
}

struct RenderBench {
    RenderBench() : engine(options()) {
        std::string error;
        if (!engine.loadSceneFromText("RenderBench", benchScene(), &error)) {
            throw std::runtime_error(error);
        }
        renderer = Renderer::createHeadless(engine.log(), error);
        if (!renderer) {
            throw std::runtime_error(error);
        }
        renderer->render(engine.scene()); // fonts opened, texts rendered once
    }
    static EngineOptions options() {
        EngineOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "toad-bench-render";
        std::filesystem::create_directories(o.dataDir);
        o.seed = 1;
        return o;
    }
    Engine engine;
    std::unique_ptr<Renderer> renderer;
};

void BM_HeadlessFrame200Polygons30Labels(benchmark::State& state) {
    RenderBench bench;
    for (auto _ : state) {
        bench.renderer->render(bench.engine.scene());
    }
}
BENCHMARK(BM_HeadlessFrame200Polygons30Labels)->Unit(benchmark::kMillisecond);

// The same frame with one label, like a score, changing every frame.
void BM_HeadlessFrameWithOneChangingLabel(benchmark::State& state) {
    RenderBench bench;
    Label* score = bench.engine.scene().findById("label0")->getComponent<Label>();
    int value = 0;
    for (auto _ : state) {
        score->setText("Score: " + std::to_string(++value));
        bench.renderer->render(bench.engine.scene());
    }
}
BENCHMARK(BM_HeadlessFrameWithOneChangingLabel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace toad
