// The peer engine's own benchmark scenes built on ours, with the same counts, the same loop and
// the same checks, so that the two can be compared frame for frame (bench/peer-compare.sh runs
// both). Each is measured as the peer measures it: frames of exactly 1/60 s with physics at
// 50 Hz, 120 frames of warm-up, then 1200 frames each stamped at the same point; the figures are
// the median and the 90th percentile of those frame times, in microseconds, and a run whose
// checks fail stops with an error instead of a figure.
//
// components: 1000 objects on a 40 x 25 grid, each with a counting component and a child "Part"
// with another, every frame and every physics step: 2000 parts.
// ride: a toad teleported along a 300-link dune chain, a ray down each physics step for every
// hit below it, 30 coins it collects, 5 zones it enters and leaves, 50 counting decorations.

#include "bench/BenchSupport.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace toad {

// ---- components --------------------------------------------------------------------------------

// Counts its calls and reads its object's place, as the peer's scripted parts do.
template <int Kind> class PeerPart : public Component {
  public:
    int idleCalls = 0;
    int physicsCalls = 0;
    float sum = 0;
    void onFrame() override {
        ++idleCalls;
        sum += object().localPosition().x;
    }
    void onPhysicsStep() override {
        ++physicsCalls;
        sum += object().localPosition().y;
    }
};
using PeerBody = PeerPart<0>;
using PeerChild = PeerPart<1>;
TOAD_COMPONENT(PeerBody) {}
TOAD_COMPONENT(PeerChild) {}

// ---- ride --------------------------------------------------------------------------------------

namespace {

constexpr float kChainEnd = 3000;
constexpr float kChainStep = 10;
constexpr float kToadStart = 100;
constexpr float kToadSpeed = 120;
constexpr float kRayTop = 0;
constexpr float kRayLength = 800;
constexpr int kGroundLayer = 1;
constexpr int kToadLayer = 2;
constexpr int kAreaLayer = 3;

// The peer's dunes, its y turned to grow upwards.
float dune(float x) {
    return -(400 - 60 * std::sin(x / 180) - 25 * std::sin(x / 57 + 1.3f));
}

} // namespace

class PeerRideToad : public Component {
  public:
    float x = kToadStart;
    int steps = 0;
    int casts = 0;
    int missedGround = 0;
    void onPhysicsStep() override {
        ++steps;
        x += kToadSpeed * time().deltaTime;
        ++casts;
        const auto hits = physics().raycastAll({x, kRayTop}, {0, -1}, kRayLength,
                                               LayerMask{(1u << kGroundLayer) | (1u << kAreaLayer)});
        const auto ground = std::find_if(hits.begin(), hits.end(),
                                         [](const RaycastHit& h) { return h.layer() == kGroundLayer; });
        if (ground == hits.end()) {
            ++missedGround;
            return;
        }
        object().setPosition({ground->point.x, ground->point.y, 0});
        object().setRotation(
            Quat::fromAngle(std::atan2(ground->normal.y, ground->normal.x) * kRadToDeg - 90));
    }
};
TOAD_COMPONENT(PeerRideToad) {}

class PeerCoin : public Component {
  public:
    static inline int collected = 0;
    void onTriggerEnter(Collider& other) override {
        if (other.object().compareTag("Player") && !object().isRemoved()) {
            ++collected;
            object().remove();
        }
    }
};
TOAD_COMPONENT(PeerCoin) {}

class PeerZone : public Component {
  public:
    static inline int entered = 0;
    static inline int left = 0;
    void onTriggerEnter(Collider& other) override { entered += other.object().compareTag("Player") ? 1 : 0; }
    void onTriggerLeave(Collider& other) override { left += other.object().compareTag("Player") ? 1 : 0; }
};
TOAD_COMPONENT(PeerZone) {}

// Follows the toad with the peer camera's smoothing (speed 5), late in every frame.
class PeerCameraSmoothing : public Component {
  public:
    ObjectRef target;
    void onLateFrame() override {
        if (!target) {
            return;
        }
        const Vec3 at = object().position();
        const float share = std::min(1.0f, 5 * time().deltaTime);
        object().setPosition(at + (target->position() - at) * share);
    }
};
TOAD_COMPONENT(PeerCameraSmoothing) {
    t.field("target", &PeerCameraSmoothing::target);
}

class PeerDecor : public Component {
  public:
    int idleCalls = 0;
    float sum = 0;
    void onFrame() override {
        ++idleCalls;
        sum += object().position().x;
    }
};
TOAD_COMPONENT(PeerDecor) {}

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 1200;

struct FrameTimes {
    double medianMicros = 0;
    double p90Micros = 0;
};

// The peer's measure: the time between stamps at the start of consecutive frames.
FrameTimes measureFrames(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        bench::stepFrame(engine);
    }
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    Clock::time_point last = Clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        bench::stepFrame(engine);
        const Clock::time_point now = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(now - last).count());
        last = now;
    }
    std::sort(micros.begin(), micros.end());
    return {(micros[kMeasuredFrames / 2 - 1] + micros[kMeasuredFrames / 2]) / 2,
            micros[static_cast<std::size_t>(std::ceil(0.9 * kMeasuredFrames)) - 1]};
}

EngineOptions peerOptions() {
    EngineOptions o;
    o.dataDir = bench::freshDataFolder("toad-bench-peer");
    o.seed = 1;
    o.openAudioDevice = false;
    return o;
}

std::string componentsScene() {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) {
        const int column = i % 40, row = i / 40;
        json +=
            (i ? "," : "") + std::string(R"({"name": "Thing", "position": [)") + std::to_string(column * 32) +
            ", " + std::to_string(row * 32) +
            R"(], "components": [{"type": "PeerBody"}], "children": [{"name": "Part", "position": [4, 0],)" +
            R"( "components": [{"type": "PeerChild"}]}]})";
    }
    return json + "]}";
}

void report(benchmark::State& state, const FrameTimes& times, const std::string& problems) {
    if (!problems.empty()) {
        state.SkipWithError(problems.c_str());
        return;
    }
    state.counters["median_us"] = times.medianMicros;
    state.counters["p90_us"] = times.p90Micros;
}

void BM_PeerComponentsScene(benchmark::State& state) {
    FrameTimes times;
    std::string problems;
    for (auto _ : state) {
        Engine engine(peerOptions());
        engine.loadSceneFromText("PeerComponents", componentsScene());
        times = measureFrames(engine);
        // Every part heard every frame and every physics step: 1320 and 1100 of them.
        const auto bodies = engine.scene().componentsOf<PeerBody>();
        const auto parts = engine.scene().componentsOf<PeerChild>();
        int lowest = 1 << 30, highest = -1, lowestPhysics = 1 << 30, highestPhysics = -1;
        const auto count = [&](const auto& list) {
            for (const auto* p : list) {
                lowest = std::min(lowest, p->idleCalls);
                highest = std::max(highest, p->idleCalls);
                lowestPhysics = std::min(lowestPhysics, p->physicsCalls);
                highestPhysics = std::max(highestPhysics, p->physicsCalls);
            }
        };
        count(bodies);
        count(parts);
        if (bodies.size() + parts.size() != 2000 || lowest != highest || lowestPhysics != highestPhysics ||
            highest != kWarmUpFrames + kMeasuredFrames || highestPhysics != 1100) {
            problems = "parts " + std::to_string(bodies.size() + parts.size()) + ", frame calls " +
                       std::to_string(lowest) + ".." + std::to_string(highest) + ", physics calls " +
                       std::to_string(lowestPhysics) + ".." + std::to_string(highestPhysics);
        }
    }
    report(state, times, problems);
}
BENCHMARK(BM_PeerComponentsScene)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string rideScene() {
    std::string points;
    for (float x = 0; x <= kChainEnd; x += kChainStep) {
        points +=
            (points.empty() ? "" : ",") + ("[" + std::to_string(x) + ", " + std::to_string(dune(x)) + "]");
    }
    std::string json = R"({"objects": [{"id": "ground", "name": "Ground", "layer": 1, "components": [)"
                       R"({"type": "EdgeCollider2D", "fields": {"points": [)" +
                       points + R"(]}}]},)";
    json +=
        R"({"id": "toad", "name": "Toad", "tag": "Player", "layer": 2, "position": [)" +
        std::to_string(kToadStart) + ", " + std::to_string(dune(kToadStart)) +
        R"(, 0], "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1}},)"
        R"({"type": "CircleCollider2D", "fields": {"radius": 16, "offset": [0, 16]}}, {"type": "PeerRideToad"}]},)";
    json += R"({"name": "Camera", "components": [{"type": "Camera"},)"
            R"({"type": "PeerCameraSmoothing", "fields": {"target": "@toad"}}]})";
    for (int i = 0; i < 30; ++i) {
        const float x = 400 + static_cast<float>(i) * (2650 - 400) / 29;
        json +=
            R"(,{"name": "Coin", "layer": 3, "position": [)" + std::to_string(x) + ", " +
            std::to_string(dune(x) + 20) +
            R"(], "components": [{"type": "CircleCollider2D", "fields": {"radius": 10, "isTrigger": true}},)"
            R"({"type": "PeerCoin"}]})";
    }
    for (const float x : {550.0f, 1050.0f, 1550.0f, 2050.0f, 2450.0f}) {
        json +=
            R"(,{"name": "Zone", "layer": 3, "position": [)" + std::to_string(x) + ", " +
            std::to_string(dune(x) + 100) +
            R"(], "components": [{"type": "BoxCollider2D", "fields": {"size": [200, 400], "isTrigger": true}},)"
            R"({"type": "PeerZone"}]})";
    }
    for (int i = 0; i < 50; ++i) {
        const float x = 30 + static_cast<float>(i) * 60;
        json += R"(,{"name": "Decor", "position": [)" + std::to_string(x) + ", " +
                std::to_string(dune(x) + 150) + R"(], "components": [{"type": "PeerDecor"}]})";
    }
    return json + "]}";
}

void BM_PeerRideScene(benchmark::State& state) {
    FrameTimes times;
    std::string problems;
    for (auto _ : state) {
        PeerCoin::collected = PeerZone::entered = PeerZone::left = 0;
        Engine engine(peerOptions());
        engine.loadSceneFromText("PeerRide", rideScene());
        times = measureFrames(engine);
        const auto* toad = engine.scene().findById("toad")->getComponent<PeerRideToad>();
        const float expectedX = kToadStart + kToadSpeed * static_cast<float>(toad->steps) / 50;
        if (PeerCoin::collected != 30 || PeerZone::entered != 5 || PeerZone::left != 5 ||
            toad->missedGround != 0 || toad->steps != 1100 || std::abs(toad->x - expectedX) > 0.5f) {
            problems = "coins " + std::to_string(PeerCoin::collected) + ", zones entered " +
                       std::to_string(PeerZone::entered) + " and left " + std::to_string(PeerZone::left) +
                       ", rays that missed the ground " + std::to_string(toad->missedGround) + ", steps " +
                       std::to_string(toad->steps) + ", toad at x " + std::to_string(toad->x);
        }
        state.counters["casts_per_step"] = static_cast<double>(toad->casts) / toad->steps;
    }
    report(state, times, problems);
}
BENCHMARK(BM_PeerRideScene)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace toad
