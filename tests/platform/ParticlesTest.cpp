/*
 * Checks a particle emitter by running it in a test engine, one sixteenth of a second per frame. A
 * test loads a scene with the single object "spray", advances game time, then compares the live
 * count or the drawn centres. Rates and lifetimes are picked so that counts follow from whole
 * frames, while positions are held to bounds.
 */
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/DrawList.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {

namespace {

using testing::TestEngine;

// Sixteen frames a second: every time below is exact in binary.
constexpr float kStep = 0.0625f;

int framesFor(float seconds) {
    // Truncates, so pass multiples of kStep: 0.25 gives 4 frames, but 0.3 would give 4 as well.
    return static_cast<int>(seconds / kStep);
}

class ParticleEmitterTest : public ::testing::Test {
  protected:
    // Takes the text of a JSON object and loads a whole new scene around it, so a test fetches its
    // reference afresh after each load.
    ParticleEmitter& load(const std::string& fields) {
        t.load(R"({"objects": [{"id": "spray", "components": [{"type": "ParticleEmitter", "fields": )" +
               fields + "}]}]}");
        return t.component<ParticleEmitter>("spray");
    }
    void advance(float seconds) { t.step(framesFor(seconds), kStep); }
    // The centres of the particles as drawn.
    std::vector<Vec2> drawn(ParticleEmitter& emitter) {
        DrawList list;
        list.begin(Rect{-1000, -1000, 2000, 2000}, 10);
        emitter.onDraw(list);
        std::vector<Vec2> centres;
        for (const DrawItem& item : list.worldItems()) {
            Vec2 sum;
            for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
                sum += list.vertices()[item.firstVertex + i].position;
            }
            centres.push_back(sum / static_cast<float>(item.vertexCount));
        }
        return centres;
    }

    TestEngine t;
};

} // namespace

TEST_F(ParticleEmitterTest, EmitsAtItsRateOverGameTime) {
    const struct {
        float rate;
        float seconds;
        int expected;
    } cases[] = {{16, 1, 16}, {2.5f, 2, 5}, {40, 0.5f, 20}, {0, 1, 0}};
    // The lifetime of 100 keeps expiry out of the count. At rate 2.5 a frame earns 0.15625 of a
    // particle, so fractions must carry over between frames to reach 5.
    for (const auto& c : cases) {
        ParticleEmitter& emitter =
            load(R"({"lifetime": 100, "playOnStart": true, "rate": )" + std::to_string(c.rate) + "}");
        advance(c.seconds);
        EXPECT_EQ(emitter.particleCount(), c.expected) << "rate " << c.rate;
    }
    ParticleEmitter& emitter = load(R"({"lifetime": 100, "playOnStart": true})");
    emitter.type().op("SetRate")->call(emitter, ArgValue{-5.0f});
    EXPECT_EQ(emitter.rate, 0.0f);
    advance(1);
    EXPECT_EQ(emitter.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, PauseStopsEmissionWhileLiveParticlesExpire) {
    ParticleEmitter& emitter = load(R"({"rate": 16, "lifetime": 0.5, "playOnStart": true})");
    advance(2);
    EXPECT_EQ(emitter.particleCount(), 8); // rate times lifetime, steady
    emitter.type().op("Pause")->call(emitter, ArgValue{});
    EXPECT_FALSE(emitter.isPlaying());
    // One particle leaves per frame, so half a lifetime, 4 frames, expires the older 4 of 8.
    advance(0.25f);
    EXPECT_EQ(emitter.particleCount(), 4);
    advance(0.25f);
    EXPECT_EQ(emitter.particleCount(), 0);
    emitter.type().op("Play")->call(emitter, ArgValue{});
    advance(0.25f);
    EXPECT_EQ(emitter.particleCount(), 4);
}

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanItsCap) {
    ParticleEmitter& emitter =
        load(R"({"rate": 1000, "lifetime": 10, "maxParticles": 30, "playOnStart": true})");
    advance(1);
    EXPECT_EQ(emitter.particleCount(), 30);
    // One frame now asks for 62.5 million particles under a far higher cap, which leaves
    // kParticleLimit as the bound.
    emitter.maxParticles = 1 << 30;
    emitter.rate = 1e9f;
    advance(0.0625f);
    EXPECT_EQ(emitter.particleCount(), ParticleEmitter::kParticleLimit);
}

TEST_F(ParticleEmitterTest, ParticlesFlyInTheWorldWithGravityAndFreezeAtTimeScaleZero) {
    ParticleEmitter& emitter = load(R"({"rate": 16, "lifetime": 10, "direction": 0, "spread": 0,
        "minSpeed": 4, "maxSpeed": 4, "gravity": [0, -2], "playOnStart": true})");
    advance(0.5f);
    emitter.pause();
    // Particles that followed the emitter would land beyond x = 100 and break the upper bound
    // below.
    t.object("spray").setPosition({100, 0});
    advance(0.5f);
    const std::vector<Vec2> centres = drawn(emitter);
    ASSERT_EQ(centres.size(), 8u);
    for (const Vec2& c : centres) {
        // Left the emitter rightwards at 4 per second, at most a second ago, and fell since.
        EXPECT_GT(c.x, 1.9f);
        EXPECT_LE(c.x, 4.0f);
        EXPECT_LT(c.y, -0.2f);
    }
    // The centres are compared exactly, so 16 frames at time scale zero may not move a particle at
    // all.
    t.engine().setTimeScale(0);
    advance(1);
    EXPECT_EQ(drawn(emitter), centres);
}

} // namespace toad
