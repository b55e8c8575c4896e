// Areas that change how the toad moves: water, wind, low gravity and general triggers, driven
// by real trigger overlaps of a toad floating in a world without gravity.

#include "platform/core/Scene.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/Shape.h"
#include "run/Moon.h"
#include "run/MoonGravity.h"
#include "run/Trigger.h"
#include "run/Wind.h"
#include "run/ZhabaController.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

constexpr float kPhysicsFrame = 0.02f; // one physics step per frame
constexpr float kOutside = -500;       // a place away from every zone

// A toad in flight that floats where it is put, its body, the shared wind particles, a crate
// (another body) and the zones under test.
std::string zoneScene(const std::string& zones) {
    // With no gravity in the world, a changed gravityScale leaves the velocity alone, so tests can
    // check both exactly. The starting speed of 25 lies between the limits 10 and 40, and the
    // particle rate of 7 is one that no wind here sets, so a change to either shows. The zones
    // come last in the list and must not end with a comma.
    return R"({"physics": {"gravity": [0, 0]}, "objects": [
      {"id": "toad", "tag": "Player", "position": [-500, 0], "components": [
        {"type": "RigidBody2D", "fields": {"gravityScale": 6}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}},
        {"type": "ZhabaController", "fields": {"isPlaying": true, "minSpeed": 10, "curSpeed": 25,
           "maxSpeed": 40, "startMaxSpeed": 40, "maxXSpeed": 40, "maxjumpTime": 1}}]},
      {"id": "body", "tag": "ZhabkaBody"},
      {"id": "crate", "position": [-800, 0], "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}}]},
      {"id": "particles", "tag": "WindParticles", "components": [{"type": "ParticleEmitter", "fields": {"rate": 7}}]},
      {"id": "entered", "components": [{"type": "Counter"}]},
      {"id": "stayed", "components": [{"type": "Counter"}]},
      )" + zones +
           "]}";
}

// A trigger box centred on x that reaches width / 2 to each side. It is 200 high, so drifting up
// or down for a few steps does not take the toad out.
std::string area(const std::string& id, float x, float width, const std::string& component) {
    return R"({"id": ")" + id + R"(", "position": [)" + std::to_string(x) + R"(, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [)" +
           std::to_string(width) + R"(, 200]}}, )" + component + "]}";
}

// Tests may load several scenes in a row, so the accessors look the components up on every call
// instead of keeping references into an earlier scene.
class Zones : public ::testing::Test {
  protected:
    void load(const std::string& zones) { t.load(zoneScene(zones)); }
    // Puts the body at x and runs `steps` physics steps.
    void put(const std::string& id, float x, int steps = 1) {
        t.object(id).setPosition({x, 0});
        t.step(steps, kPhysicsFrame);
    }
    ZhabaController& zh() { return t.component<ZhabaController>("toad"); }
    RigidBody2D& rb() { return t.component<RigidBody2D>("toad"); }
    float particleRate() { return t.component<ParticleEmitter>("particles").rate; }
    void tiltBody(float degrees) { t.object("body").setRotation(Quat::fromAngle(degrees)); }

    TestEngine t;
};

// ---- Water ---------------------------------------------------------------------------------------

TEST_F(Zones, WaterHoldsTheRidingSpeedAtItsMinimumOrMaximumOnEveryStep) {
    struct Case {
        const char* fast;
        float held;
    };
    // Slow water holds the scene's minSpeed of 10 and fast water its maxSpeed of 40.
    for (const Case c : {Case{"false", 10}, Case{"true", 40}}) {
        load(area("water", 0, 40, std::string(R"({"type": "Water", "fields": {"fast": )") + c.fast + "}}"));
        put("toad", 0, 3);
        EXPECT_FLOAT_EQ(zh().curSpeed, c.held) << "fast " << c.fast;
        // Changing the speed while already inside tells a hold on every step from one made only on
        // entering. 33 is within the riding limits, so outside the water nothing else has a reason
        // to change it.
        zh().curSpeed = 33; // a landing bonus, say
        t.step(1, kPhysicsFrame);
        EXPECT_FLOAT_EQ(zh().curSpeed, c.held) << "fast " << c.fast;
        put("toad", kOutside, 2);
        zh().curSpeed = 33;
        t.step(1, kPhysicsFrame);
        EXPECT_FLOAT_EQ(zh().curSpeed, 33) << "out of the water";
    }
}

// ---- Wind ----------------------------------------------------------------------------------------

const std::string kWind =
    area("wind", 0, 100, R"({"type": "Wind", "fields": {"velocity": 40, "customRotDir": [1, 2]}})");

TEST(WindLift, RisesToFullAtFortyFiveDegreesAndIsZeroFromNinetyOn) {
    struct Case {
        float degrees, lift;
    };
    // The lift is a triangle: degrees / 45 up to 45, then (90 - degrees) / 45 down to 90. So 67.5
    // gives 22.5 / 45 = 0.5 and 89 gives 1 / 45. A slight tilt the other way reads as 359 and
    // gives nothing.
    const Case cases[] = {{0, 0},  {22.5f, 0.5f}, {45, 1},  {67.5f, 0.5f}, {89, 1.0f / 45},
                          {90, 0}, {135, 0},      {180, 0}, {270, 0},      {359, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Wind::liftFactor(c.degrees), c.lift, 1e-5) << c.degrees << " degrees";
    }
}

TEST_F(Zones, WindLiftsByTheBodysTiltAndEasesTowardTheMinimumSpeed) {
    struct Case {
        float degrees, lift;
    };
    const Case cases[] = {{0, 0}, {22.5f, 0.5f}, {45, 1}, {90, 0}, {200, 0}};
    for (const Case& c : cases) {
        load(kWind);
        // The toad is well inside before tilt, flight time and velocity are set, so the single
        // step that follows shows the effect of exactly one step of wind.
        put("toad", 0, 3);
        tiltBody(c.degrees);
        zh().jumpTime = 5;
        rb().setVelocity({30, -5});
        t.step(1, kPhysicsFrame);
        auto& wind = t.component<Wind>("wind");
        EXPECT_TRUE(wind.active);
        // Sideways, one step moves the speed from 30 toward the minimum of 10 by 20 * 0.02 * 0.5 =
        // 0.2, to 29.8, whatever the lift. Upwards, the velocity is replaced, not added to: at
        // 22.5 degrees -5 becomes 40 * 0.5 = 20, and the particle rate 20 + 80 * 0.5 = 60. With no
        // lift the velocity is untouched and the particles stop.
        if (c.lift > 0) {
            EXPECT_NEAR(rb().velocity.x, 30 + (10 - 30) * kPhysicsFrame * 0.5f, 1e-3) << c.degrees;
            EXPECT_NEAR(rb().velocity.y, 40 * c.lift, 1e-3) << c.degrees;
            EXPECT_FLOAT_EQ(particleRate(), 20 + 80 * c.lift) << c.degrees;
        } else {
            EXPECT_NEAR(rb().velocity.x, 30, 1e-3) << c.degrees;
            EXPECT_NEAR(rb().velocity.y, -5, 1e-3) << c.degrees;
            EXPECT_FLOAT_EQ(particleRate(), 0) << c.degrees;
        }
    }
}

TEST_F(Zones, WindGivesNoLiftWithinTheLandingGraceTimeButStillTurnsAndLightens) {
    load(kWind);
    put("toad", 0, 3);
    // 45 degrees would give full lift, so its absence here can only come from the short time since
    // take-off.
    tiltBody(45);
    zh().jumpTime = 0.5f;
    rb().setVelocity({30, -5});
    t.step(1, kPhysicsFrame);
    EXPECT_NEAR(rb().velocity.y, -5, 1e-3);
    EXPECT_FLOAT_EQ(particleRate(), 0);
    EXPECT_FLOAT_EQ(rb().gravityScale, Wind::kInsideGravityScale);
    EXPECT_TRUE(zh().doCustomRotDir);
    EXPECT_EQ(zh().customRotDir, Vec2(1, 2));
}

TEST_F(Zones, LeavingTheWindRestoresTheNormalGravityAndStopsTheParticles) {
    load(kWind);
    put("toad", 0, 3);
    tiltBody(45);
    zh().jumpTime = 5;
    t.step(1, kPhysicsFrame);
    // The particles must be running before the toad leaves, or the rate of 0 afterwards would
    // prove nothing.
    ASSERT_GT(particleRate(), 0);
    put("toad", kOutside);
    EXPECT_FALSE(t.component<Wind>("wind").active);
    EXPECT_FALSE(zh().doCustomRotDir);
    // Only doCustomRotDir switches the turning off, so customRotDir means something only while
    // that flag is set.
    EXPECT_EQ(zh().customRotDir, Vec2(1, 2)) << "the direction is left as it was";
    EXPECT_FLOAT_EQ(rb().gravityScale, Wind::kOutsideGravityScale);
    EXPECT_FLOAT_EQ(particleRate(), 0);
}

TEST_F(Zones, LeavingOneOfTwoOverlappingWindsEndsTheEffectForOneStep) {
    // A covers x from -10 to 10 and B from 5 to 25, so 7 is in both and 20 only in B. The two
    // directions differ to show which wind set the last one.
    load(area("windA", 0, 20, R"({"type": "Wind", "fields": {"velocity": 40, "customRotDir": [1, 0]}})") +
         "," +
         area("windB", 15, 20, R"({"type": "Wind", "fields": {"velocity": 40, "customRotDir": [0, 1]}})"));
    put("toad", 7, 3); // in both
    put("toad", 20);   // out of A, still in B
    // Leaving A resets the toad's gravity scale and turning, and this outlasts what B does in the
    // same step. B is still active and sets both again on its next step, so the gap is one step
    // long.
    EXPECT_FLOAT_EQ(rb().gravityScale, Wind::kOutsideGravityScale);
    EXPECT_FALSE(zh().doCustomRotDir);
    EXPECT_TRUE(t.component<Wind>("windB").active);
    t.step(1, kPhysicsFrame);
    EXPECT_FLOAT_EQ(rb().gravityScale, Wind::kInsideGravityScale);
    EXPECT_TRUE(zh().doCustomRotDir);
    EXPECT_EQ(zh().customRotDir, Vec2(0, 1));
}

// ---- Low gravity ---------------------------------------------------------------------------------

TEST_F(Zones, LowGravityHoldsWhileInsideAndReturnsToNormalOnLeaving) {
    load(area("moonGravity", 0, 40, R"({"type": "MoonGravity", "fields": {"gravity_scale": 0.5}})"));
    put("toad", 0, 3);
    EXPECT_FLOAT_EQ(rb().gravityScale, 0.5f);
    EXPECT_TRUE(t.component<MoonGravity>("moonGravity").active);
    rb().setGravityScale(3); // whatever set it meanwhile, the next step inside wins
    t.step(1, kPhysicsFrame);
    EXPECT_FLOAT_EQ(rb().gravityScale, 0.5f);
    put("toad", kOutside);
    EXPECT_FLOAT_EQ(rb().gravityScale, MoonGravity::kOutsideGravityScale);
    EXPECT_FALSE(t.component<MoonGravity>("moonGravity").active);
}

// ---- Triggers ------------------------------------------------------------------------------------

std::string triggerArea(const std::string& fields) {
    // The fields are followed by a comma, so they must not be empty. Entering and staying go to
    // separate counters, which lets a test tell the two events apart.
    return area("trigger", 0, 20, R"({"type": "Trigger", "fields": {)" + fields + R"(,
        "onEnter": [{"target": "@entered", "component": "Counter", "op": "Count"}],
        "onStay": [{"target": "@stayed", "component": "Counter", "op": "Count"}]}})");
}

TEST_F(Zones, TriggerFiresOnEnterOnceWithDoOnceAndOnStayOnEveryStepInside) {
    struct Case {
        const char* doOnce;
        int enters;
    };
    for (const Case c : {Case{"false", 2}, Case{"true", 1}}) {
        load(triggerArea(std::string(R"("doOnce": )") + c.doOnce));
        put("toad", 0, 3); // enters, then stays two steps
        put("toad", kOutside);
        // The step of entering does not count as staying, so the two visits of 3 and 2 steps give
        // 2 + 1 = 3 stays. doOnce leaves that number alone and limits only onEnter.
        put("toad", 0, 2); // enters again, then stays one step
        EXPECT_EQ(t.component<Counter>("entered").count, c.enters) << "doOnce " << c.doOnce;
        EXPECT_EQ(t.component<Counter>("stayed").count, 3) << "doOnce " << c.doOnce;
        // One enter is expected only in the doOnce case, where the trigger reports itself off
        // after firing.
        EXPECT_EQ(t.component<Trigger>("trigger").isOff(), c.enters == 1);
    }
}

TEST_F(Zones, TriggerWithATargetCountsOnlyThatObject) {
    load(triggerArea(R"("target": "@crate")"));
    put("toad", 0, 3);
    EXPECT_EQ(t.component<Counter>("entered").count, 0);
    // The toad is still inside during these two steps, so the single stay shows that it is ignored
    // there too.
    put("crate", 0, 2);
    EXPECT_EQ(t.component<Counter>("entered").count, 1);
    EXPECT_EQ(t.component<Counter>("stayed").count, 1);
}

TEST_F(Zones, OtherBodiesInAZoneChangeNothingOnTheToad) {
    const std::string zones[] = {
        area("zone", 0, 40, R"({"type": "Water", "fields": {"fast": true}})"),
        area("zone", 0, 40, R"({"type": "Wind", "fields": {"velocity": 40, "customRotDir": [1, 2]}})"),
        area("zone", 0, 40, R"({"type": "MoonGravity", "fields": {"gravity_scale": 0.5}})"),
        triggerArea(R"("doOnce": false)"),
    };
    // The crate both enters and leaves, so the handling of each is covered. The trigger has no
    // target here, and even then it does not count the crate.
    for (const std::string& zone : zones) {
        load(zone);
        put("crate", 0, 3);
        put("crate", kOutside);
        EXPECT_FLOAT_EQ(zh().curSpeed, 25) << zone;
        EXPECT_FLOAT_EQ(rb().gravityScale, 6) << zone;
        EXPECT_FALSE(zh().doCustomRotDir) << zone;
        EXPECT_EQ(t.component<Counter>("entered").count + t.component<Counter>("stayed").count, 0) << zone;
    }
}

// ---- Moon ----------------------------------------------------------------------------------------

TEST(MoonPhases, EveryMoonShowsOneOfItsEightPhases) {
    TestEngine t;
    t.load(R"({"templates": [{"id": "moon", "components": [{"type": "Shape", "fields": {"kind": 3}},
        {"type": "Moon", "fields": {"sequence": ["m0.png", "m1.png", "m2.png", "m3.png", "m4.png", "m5.png",
           "m6.png", "m7.png"]}}]}]})");
    std::set<int> phases;
    // One moon shows only one phase, so many are made: if the picks are even, 80 moons leave one
    // of the eight out only about twice in 10,000 runs.
    for (int i = 0; i < 80; ++i) {
        Object& moon = t.scene().instantiate(*t.scene().findTemplate("moon"));
        // The phase and picture are read after the new moon has lived through a frame.
        t.step();
        const int phase = moon.getComponent<Moon>()->phase;
        ASSERT_GE(phase, 0);
        ASSERT_LT(phase, Moon::kPhases);
        // The phase is the index into the sequence, so phase 3 shows m3.png.
        EXPECT_EQ(moon.getComponent<Shape>()->picture.name, "m" + std::to_string(phase) + ".png");
        phases.insert(phase);
    }
    EXPECT_EQ(phases.size(), 8u) << "every phase comes up";
}

} // namespace
} // namespace toad
