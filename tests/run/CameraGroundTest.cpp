// The game camera on the real run scene: through big, careless jumps the ground under the toad
// stays in view, so the player sees the slope the toad comes down on; a hit shakes the view and
// flashes the screen.

#include "encounters/NPCManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/ZhabaController.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace toad {
namespace {

// Frames per simulated second. The tests write times as multiples of it, so 40 * kFps is 2400
// frames of 1/60 s each.
constexpr int kFps = 60;
constexpr LayerMask kGround{(1u << 8) | (1u << 9)}; // the dunes' layers

// The height of the ground's surface at `x`, seen from high above.
std::optional<float> groundAt(PhysicsWorld& physics, float x, float above) {
    // The loop returns on its first pass, so the height is that of the surface only as long as
    // raycastAll lists the topmost hit first.
    for (const RaycastHit& hit : physics.raycastAll({x, above}, {0, -1}, 1e6f, kGround)) {
        return hit.point.y;
    }
    // With no ground under `x` the result is empty, and the caller leaves that frame out instead
    // of counting it as a miss.
    return std::nullopt;
}

TEST(GameCamera, TheGroundUnderTheToadStaysInViewThroughBigJumps) {
    // Fixed seeds keep each ride repeatable. Every seed gets its own folder and engine, so no
    // settings carry over from the ride before.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Declared before the engine, so it is destroyed after it and the folder outlives
        // everything that uses it.
        testing::TempFolder data;
        EngineOptions options;
        options.dataDir = data.path();
        options.seed = seed;
        options.developer = true; // no hit ends the ride
        Engine engine(std::move(options));
        engine.settings().setInt("tutorial_wind", 1);
        // A journey far longer than 40 seconds of riding, so the toad does not arrive during the
        // measurement.
        engine.settings().setInt("DistanceToTargetCity", 1000000);
        std::string error;
        // A fatal check, because the lines below dereference what they find in the scene.
        ASSERT_TRUE(engine.loadScene("Main", &error)) << error;
        Scene& scene = engine.scene();
        scene.findById("toad")->getComponent<NPCManager>()->NPCs.clear(); // nobody stops the ride to talk
        const Object& body = *scene.findWithTag("ZhabkaBody");
        Button& play = *scene.findByName("PlayButton")->getComponent<Button>();
        int outOfView = 0;
        int airborne = 0;
        for (int frame = 0; frame < 40 * kFps; ++frame) {
            engine.input().beginFrame();
            // The press and the release fall in different frames, so the control is held through
            // one whole engine frame, as under a finger.
            if (frame == 10) {
                play.press();
            } else if (frame == 11) {
                play.release();
            }
            // Holds the button for a second and a half every three seconds: long, high spins.
            const int phase = frame % (3 * kFps);
            if (frame > kFps && phase == 0) {
                engine.input().keyDown(Input::space());
            } else if (frame > kFps && phase == kFps * 3 / 2) {
                engine.input().keyUp(Input::space());
            }
            engine.frame(1.0f / kFps);
            Camera* camera = Camera::current(scene);
            // The first two seconds, 120 frames, are ridden but not measured, which leaves the
            // start out of the count.
            if (frame < 2 * kFps || camera == nullptr) {
                continue;
            }
            // Must come before viewBounds, so that the view is measured where the virtual cameras
            // put it for this frame.
            camera->applyVirtualCameras();
            const Rect view = camera->viewBounds();
            // view.y is the bottom edge and view.y + view.h the top. Starting 1000 above the top
            // lets the ray meet ground that rises above the view.
            const auto ground = groundAt(scene.physics(), body.position().x, view.y + view.h + 1000);
            if (!ground) {
                continue;
            }
            // The comparison adds 1 for a frame in which the body is more than 15 above the
            // ground, and 0 otherwise.
            airborne += body.position().y - *ground > 15;
            if (*ground < view.y) {
                ++outOfView;
            }
        }
        // Without this check a toad that never left the ground would pass the test with nothing
        // proved about jumps.
        EXPECT_GT(airborne, 0) << "seed " << seed << ": the jumps went high";
        EXPECT_EQ(outOfView, 0) << "seed " << seed << ": frames with no ground in view";
    }
}

TEST(GameCamera, AHitShakesTheViewAndFlashesTheScreenForAMoment) {
    testing::TempFolder data;
    EngineOptions options;
    options.dataDir = data.path();
    options.seed = 1;
    Engine engine(std::move(options));
    engine.settings().setInt("tutorial_wind", 1);
    std::string error;
    ASSERT_TRUE(engine.loadScene("Main", &error)) << error;
    Scene& scene = engine.scene();
    // Runs `n` frames, opening the input frame before each engine frame in the same order as the
    // ride above.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.input().beginFrame();
            engine.frame(1.0f / kFps);
        }
    };
    Button& play = *scene.findByName("PlayButton")->getComponent<Button>();
    play.press();
    play.release();
    // Two seconds take the ride past its first second, in which hits do not count.
    frames(2 * kFps);
    const Object& body = *scene.findWithTag("ZhabkaBody");
    const Object& target = *scene.findById("cameraTarget");
    const Object& flash = *scene.findById("hitFlash");
    // Exact equality works because the target is placed on the body when nothing shakes it. It
    // also gives the later inequality its meaning.
    ASSERT_EQ(target.position().x, body.position().x) << "no shake before the hit";
    ASSERT_FALSE(flash.activeInHierarchy());

    scene.findById("toad")->getComponent<ZhabaController>()->Death("cactus");
    frames(3);
    EXPECT_NE(target.position().x, body.position().x) << "the view shakes";
    EXPECT_TRUE(flash.activeInHierarchy());
    EXPECT_GT(flash.getComponent<Image>()->color.a, 0.1f);

    // Thirty more frames, so the shake and the flash must both be over 33 frames after the hit.
    frames(kFps / 2);
    EXPECT_EQ(target.position().x, body.position().x) << "the shake has died down";
    EXPECT_FALSE(flash.activeInHierarchy());
}

} // namespace
} // namespace toad
