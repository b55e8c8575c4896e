// The physics of a run: ten dune tiles, fifty bodies that have fallen onto them, thirty coins, a
// few wind zones and a kinematic toad riding through. One world step with its sync and trigger
// pass, the toad's ground probe and its touching test.

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace toad {

namespace {

constexpr float kTileWidth = 100;
constexpr int kTiles = 10;
// Given to the dunes alone; the touching test turns it into the mask 1u << 8, so crates and coins
// do not count there.
constexpr int kGroundLayer = 8;

// Heights run from -20 to 20, with a full wave about every 188 units. Dunes, coins and the toad
// all use this function, which keeps them lined up.
float duneHeight(float x) {
    return 20 * std::sin(x / 30);
}

// Builds the whole scene once in its constructor. The engine owns the scene and its objects; toad
// and toadCollider only point into it, so they hold as long as the engine lives and no other scene
// is loaded.
struct RunWorld {
    std::unique_ptr<Engine> engine;
    Object* toad = nullptr;
    CapsuleCollider2D* toadCollider = nullptr;

    RunWorld() {
        EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() / "toad-bench-physics";
        std::filesystem::create_directories(options.dataDir);
        options.seed = 1;
        engine = std::make_unique<Engine>(std::move(options));
        engine->loadSceneFromText("Bench", R"({"objects": []})");
        Scene& scene = engine->scene();
        for (int tile = 0; tile < kTiles; ++tile) {
            Object& dune = scene.createObject("Dune");
            dune.setTag("Ground");
            dune.setLayer(kGroundLayer);
            std::vector<Vec2> points;
            // 41 points make 40 segments of 2.5 units. The last point of a tile has the x of the
            // next tile's first one (tile 0 ends at 100, where tile 1 starts), so the ground has
            // no gap.
            for (int i = 0; i <= 40; ++i) {
                const float x =
                    static_cast<float>(tile) * kTileWidth + static_cast<float>(i) * kTileWidth / 40;
                points.push_back({x, duneHeight(x)});
            }
            dune.addComponent<EdgeCollider2D>().setPoints(points);
        }
        for (int i = 0; i < 50; ++i) {
            Object& body = scene.createObject("Crate");
            // Starts at 40, above the highest dune top of 20, and spreads the bodies from x = 10
            // to 965.5, within the 1000 units of ground.
            body.setPosition({10.0f + static_cast<float>(i) * 19.5f, 40, 0});
            body.addComponent<RigidBody2D>();
            // Circles and boxes take turns, 25 of each, so both shapes meet the edges.
            if (i % 2 == 0) {
                body.addComponent<CircleCollider2D>().setRadius(1);
            } else {
                body.addComponent<BoxCollider2D>().setSize({2, 2});
            }
        }
        for (int i = 0; i < 30; ++i) {
            Object& coin = scene.createObject("Coin");
            // The coins stand from x = 15 to 972, each 1.5 above the ground line.
            const float x = 15.0f + static_cast<float>(i) * 33;
            coin.setPosition({x, duneHeight(x) + 1.5f, 0});
            auto& circle = coin.addComponent<CircleCollider2D>();
            circle.setTrigger(true);
        }
        for (int i = 0; i < 5; ++i) {
            Object& wind = scene.createObject("Wind");
            // Centres at x = 100, 300, 500, 700 and 900, so the toad enters and leaves zones as it
            // rides.
            wind.setPosition({100.0f + static_cast<float>(i) * 200, 10, 0});
            auto& box = wind.addComponent<BoxCollider2D>();
            box.setSize({60, 60});
            box.setTrigger(true);
        }
        toad = &scene.createObject("Toad");
        // Kinematic, so gravity and contacts do not move it; its path comes from rideTo alone.
        toad->addComponent<RigidBody2D>().setBodyType(BodyType::Kinematic);
        toadCollider = &toad->addComponent<CapsuleCollider2D>();
        toadCollider->setSize({2, 3});
        // Done here, before any timed loop, so that the fall of the crates is not part of the
        // measurement.
        for (int i = 0; i < 100; ++i) {
            scene.physics().step(Time::kPhysicsStep); // the crates come to rest
        }
    }

    // The toad rides on: x wraps around the laid-out dunes.
    void rideTo(std::int64_t step) {
        // Three units per step over 1000 units: step 333 gives x = 999, and step 334 wraps from
        // 1002 to 2. The 1.5 added to the height is half of the capsule's 3.
        const float x = std::fmod(static_cast<float>(step) * 3, kTileWidth * kTiles);
        toad->setPosition({x, duneHeight(x) + 1.5f, 0});
    }
};

void BM_PhysicsStepOfARun(benchmark::State& state) {
    RunWorld run;
    std::int64_t step = 0;
    for (auto _ : state) {
        // Moving the toad before the step gives each step a changed position to sync.
        run.rideTo(step++);
        run.engine->scene().physics().step(Time::kPhysicsStep);
    }
}
BENCHMARK(BM_PhysicsStepOfARun);

void BM_GroundProbeOfARun(benchmark::State& state) {
    RunWorld run;
    std::int64_t step = 0;
    for (auto _ : state) {
        run.rideTo(step++);
        const Vec3 at = run.toad->position();
        // The ray starts 2 above the toad's position, so 3.5 above the ground line, and points
        // straight down.
        benchmark::DoNotOptimize(run.engine->scene().physics().raycastAll({at.x, at.y + 2}, {0, -1}));
    }
}
BENCHMARK(BM_GroundProbeOfARun);

void BM_TouchingTestOfARun(benchmark::State& state) {
    RunWorld run;
    std::int64_t step = 0;
    for (auto _ : state) {
        // No world step runs in this loop, so the query itself has to deal with a toad that was
        // just moved.
        run.rideTo(step++);
        benchmark::DoNotOptimize(run.toadCollider->isTouchingLayers(LayerMask{1u << kGroundLayer}));
    }
}
BENCHMARK(BM_TouchingTestOfARun);

} // namespace

} // namespace toad
