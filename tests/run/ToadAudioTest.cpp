/*
 * Sets the toad's speed, riding state and gravity by hand, then checks the volumes and playing
 * states of the sound sources that follow it. Each test begins with an effects volume of 0.8 and
 * one frame already run, so the audio component has started and seen the toad riding before
 * anything changes. Most tests then alter the toad and step the engine, because the sounds react
 * during a frame. The wind target and the hit sound are instead asked for by direct calls.
 */
#include "run/ToadAudio.h"
#include "platform/physics/RigidBody2D.h"
#include "run/ZhabaController.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace toad {
namespace {

using testing::TestEngine;

// The toad stands still (its object inactive) so the test sets its speed and state by hand.
constexpr const char* kToadWithSounds = R"({"objects": [
  {"id": "toad", "active": false, "components": [
    {"type": "RigidBody2D", "fields": {"gravityScale": 6}},
    {"type": "ZhabaController", "fields": {"clipMode": true, "minSpeed": 10, "maxXSpeed": 110, "curSpeed": 10}}]},
  {"id": "sounds", "components": [{"type": "ToadAudio", "fields": {
    "zh": "@toad/ZhabaController", "sand": "@sand", "wind": "@wind", "wind2": "@wind2",
    "sand_drop": "@drop", "sand_up": "@up", "death": "@death", "coin": "@coin", "hit": "@hit"}}],
   "children": [
    {"id": "sand", "components": [{"type": "SoundSource", "fields": {"clip": "sand.wav", "loop": true}}]},
    {"id": "wind", "components": [{"type": "SoundSource", "fields": {"clip": "wind.wav", "loop": true, "playOnStart": true}}]},
    {"id": "wind2", "components": [{"type": "SoundSource", "fields": {"clip": "wind.wav", "loop": true}}]},
    {"id": "drop", "components": [{"type": "SoundSource", "fields": {"clip": "land.wav"}}]},
    {"id": "up", "components": [{"type": "SoundSource", "fields": {"clip": "jump.wav"}}]},
    {"id": "death", "components": [{"type": "SoundSource", "fields": {"clip": "death.wav"}}]},
    {"id": "coin", "components": [{"type": "SoundSource", "fields": {"clip": "coin.wav"}}]},
    {"id": "hit", "components": [{"type": "SoundSource", "fields": {"clip": "hit.wav"}}]}]}
]})";

class ToadAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { start(0.8f); }

    // The volume has to be stored before the scene loads, since it is read only at start. The
    // single step afterwards lets that start happen.
    void start(float sfxVolume) {
        keys::sfxVolume.set(t.settings(), sfxVolume);
        t.load(kToadWithSounds, "Main");
        t.step();
    }
    ZhabaController& toad() { return t.component<ZhabaController>("toad"); }
    ToadAudio& audio() { return t.component<ToadAudio>("sounds"); }
    SoundSource& source(const char* id) { return t.component<SoundSource>(id); }

    TestEngine t;
};

TEST_F(ToadAudioTest, TheEffectsVolumeIsReadOnceAtStartForEverySource) {
    // The two wind sources are left out because their volume moves with the wind target instead of
    // staying at the effects volume.
    for (const char* id : {"sand", "drop", "up", "death", "coin", "hit"}) {
        EXPECT_FLOAT_EQ(source(id).volume, 0.8f) << id;
    }
    keys::sfxVolume.set(t.settings(), 0.2f);
    // Gives the component a frame in which it could pick up the new setting; it must keep the 0.8
    // it started with.
    t.step();
    EXPECT_FLOAT_EQ(audio().vol, 0.8f);
    EXPECT_FLOAT_EQ(source("hit").volume, 0.8f);
}

TEST_F(ToadAudioTest, TheWindAimsAtTheSpeedsShareOfTheRangeOrFullInWindZones) {
    struct Case {
        bool riding;
        float speed;
        float gravityScale;
        bool hasTarget;
        float target; // as a share of the effects volume
    };
    // While riding, the share is the speed's place between 10 and 110 raised to 0.6: at 60 that is
    // 0.5 to the 0.6, about 0.66, for a target near 0.53. Gravity of 2 instead of 6 gives the full
    // share whether riding or not, and flight at gravity 6 gives no target at all.
    const Case cases[] = {
        {true, 10, 6, true, 0.0f}, {true, 110, 6, true, 1.0f}, {true, 60, 6, true, std::pow(0.5f, 0.6f)},
        {true, 0, 6, true, 0.0f}, // a boss holds the toad below its minimum speed
        {true, 10, 2, true, 1.0f}, {false, 60, 2, true, 1.0f}, {false, 60, 6, false, 0.0f},
    };
    for (const Case& c : cases) {
        toad().clipMode = c.riding;
        toad().curSpeed = c.speed;
        toad().object().getComponent<RigidBody2D>()->gravityScale = c.gravityScale;
        // No case expects a negative target, so a call that reports a target without writing one
        // is caught.
        float target = -1;
        EXPECT_EQ(audio().windTarget(target), c.hasTarget) << c.speed << " " << c.gravityScale;
        if (c.hasTarget) {
            // At speed 0 the unclamped share would be -0.1, and raising that to 0.6 gives NaN.
            EXPECT_FALSE(std::isnan(target));
            EXPECT_NEAR(target, c.target * 0.8f, 1e-5f) << c.speed << " " << c.gravityScale;
        }
    }
}

TEST_F(ToadAudioTest, TheWindEasesTowardItsTargetAndKeepsItsVolumeInFlight) {
    // Six seconds in long frames, enough for the wind to fade out before the rise is measured.
    t.step(60, 0.1f);
    ASSERT_NEAR(source("wind").volume, 0.0f, 1e-4f) << "at the minimum speed the wind falls silent";
    toad().curSpeed = 110;
    t.step(1, 0.1f);
    // A frame of 0.1 s closes 0.2 of the gap, so from silence the first step reaches 0.16 of the
    // 0.8 target.
    EXPECT_NEAR(source("wind").volume, 0.2f * 0.8f, 1e-3f) << "eased by twice the frame time";
    // Each frame leaves 0.8 of the gap. After 31 frames in all about 0.0008 is left, just inside
    // the tolerance, so fewer frames would fail.
    t.step(30, 0.1f);
    EXPECT_NEAR(source("wind").volume, 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(source("wind2").volume, source("wind").volume);

    toad().clipMode = false;
    // The minimum speed would pull a riding toad's wind to silence, so a volume that stays up
    // shows that flight leaves it alone.
    toad().curSpeed = 10;
    t.step(10, 0.1f);
    EXPECT_NEAR(source("wind").volume, 0.8f, 1e-3f);
}

TEST_F(ToadAudioTest, LandingAndTakeOffPlayTheirSandSounds) {
    EXPECT_FALSE(source("sand").isPlaying()) << "nothing changed yet";
    // The sounds answer a change of state between frames, so each change here is followed by
    // exactly one step.
    toad().clipMode = false;
    t.step();
    EXPECT_TRUE(source("up").isPlaying());
    EXPECT_FALSE(source("sand").isPlaying());
    EXPECT_FALSE(source("drop").isPlaying());

    toad().clipMode = true;
    t.step();
    EXPECT_TRUE(source("drop").isPlaying());
    EXPECT_TRUE(source("sand").isPlaying());

    toad().clipMode = false;
    t.step();
    EXPECT_FALSE(source("sand").isPlaying()) << "a take-off stops the sliding sound at once";
}

TEST_F(ToadAudioTest, AHitPlaysTheHitSound) {
    audio().hitHHp();
    EXPECT_TRUE(source("hit").isPlaying());
}

} // namespace
} // namespace toad
