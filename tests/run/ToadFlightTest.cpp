// The toad in flight: spins and the flips they score, landings on dunes and floors, mountains,
// jumps in the air with each ability, and breaking out of the course.

#include "platform/physics/RigidBody2D.h"
#include "platform/ui/Label.h"
#include "tests/run/ToadScene.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;
using testing::Toad;
using testing::ToadScene;

constexpr float kDt = TestEngine::kFrame;

// High above the ground, so that a frame or two of falling touches nothing.
constexpr Vec2 kHigh{0, 500};

// A threshold counts as crossed when the spin was below it before the frame and has passed it
// after. From 290 by 20 the spin reaches 310 and crosses 300; from 620 by 20 it reaches 640 and
// crosses 630.
TEST(ToadFlight, HeldSpinAwardsTheFirstThresholdCrossedAndOnlyOnePerFrame) {
    struct Case {
        float before; // flipTmp and lastFFlipTmp before the frame
        float step;   // degrees spun in the frame
        int points;   // awarded in the frame
        const char* row;
    };
    const Case cases[] = {
        {250, 40, 0, ""},
        {290, 20, 5, "+ 5 (flip)"},
        {300, 20, 0, ""}, // started on 300: not below it
        {620, 20, 10, "+ 10 (double flip)"},
        {950, 20, 20, "+ 20 (flip flip flip)"},
        {1250, 20, 30, "+ 30 (flip flip flip flip)"},
        {2150, 20, 30, "+ 30 (7 flips)"},
        {2450, 20, 30, "+ 30 (8 flips)"},
        {2470, 400, 0, ""},          // nothing beyond the eighth flip
        {290, 400, 5, "+ 5 (flip)"}, // 300 and 630 crossed at once: the lower row only
    };
    TestEngine t;
    for (const Case& c : cases) {
        // The spin speed is in degrees per second, so dividing by the frame time makes the toad
        // spin exactly c.step degrees in one frame.
        t.load(ToadScene().controller("\"rotationSpeed\": " + testing::num(c.step / kDt)).json());
        Toad toad(t);
        t.step();
        toad.flyAt(kHigh, {10, 0});
        // Both values are set together. If lastFFlipTmp stayed behind, the gap between them would
        // look like spin from this frame and could award a flip not made.
        toad.zh.flipTmp = toad.zh.lastFFlipTmp = c.before;
        toad.tiltBody(10);
        t.keyDown("Space");
        t.step();

        EXPECT_EQ(toad.score.score, c.points) << "from " << c.before << " by " << c.step;
        // Each award adds one row, so the size shows that no second one was given. The test stops
        // on a mismatch because the first row is read next.
        ASSERT_EQ(toad.score.aaaa.size(), c.points > 0 ? 1u : 0u);
        if (c.points > 0) {
            EXPECT_EQ(toad.score.aaaa[0]->getComponentInChildren<Label>(true)->text, c.row);
        }
        // An award does not reset the spin: after 290 and 20 it stands at 310 and goes on toward
        // the next threshold.
        EXPECT_NEAR(toad.zh.flipTmp, c.before + c.step, 1e-2);
        // lastFFlipTmp catches up by the end of the frame, so the next frame starts above the
        // threshold and does not pay for it again.
        EXPECT_FLOAT_EQ(toad.zh.lastFFlipTmp, toad.zh.flipTmp);
    }
}

TEST(ToadFlight, SpinTurnsTheBodyByTheSpinSpeedTimesItsFactor) {
    TestEngine t;
    // 120 degrees per second times 1.5 makes 180, so one second of holding gives half a turn.
    t.load(ToadScene().controller(R"("rotationSpeed": 120, "rotMod": 1.5)").json());
    Toad toad(t);
    t.step();
    toad.flyAt(kHigh, {10, 0});
    // The spin lasts from InputAOn until InputAOff, without a key being held.
    toad.zh.InputAOn();
    t.stepSeconds(1);
    EXPECT_NEAR(toad.zh.flipTmp, 180, 0.1);
    EXPECT_NEAR(toad.body.rotation().angle(), 180, 0.1);

    toad.zh.InputAOff();
    t.step(30);
    // The body may still turn by itself in these 30 frames, but only turning by the button counts
    // toward flips.
    EXPECT_NEAR(toad.zh.flipTmp, 180, 0.1) << "the automatic turn adds no spin";
}

TEST(ToadFlight, WithoutTheButtonTheBodyTurnsTowardTheFlightOrTheCustomDirection) {
    struct Case {
        const char* fields;
        float expected;
    };
    // Flight to the right is direction 0. The custom direction (0, -1) points straight down, which
    // is 270 as an angle from 0 to 360.
    const Case cases[] = {{"", 0}, {R"(, "doCustomRotDir": true, "customRotDir": [0, -1])", 270}};
    TestEngine t;
    for (const Case& c : cases) {
        t.load(ToadScene().controller(std::string(R"("rotationSpeedAuto": 20)") + c.fields).json());
        Toad toad(t);
        t.step();
        // The high speed to the right keeps the direction of flight near 0 while the toad falls
        // during the frames below.
        toad.flyAt(kHigh, {200, 0});
        toad.tiltBody(90);
        t.step(20);
        const float angle = toad.body.rotation().angle();
        // The difference is taken the short way round the circle: 355 against 0 is 355 one way and
        // 5 the other, and 5 is what counts.
        const float off = std::min(std::abs(angle - c.expected), 360 - std::abs(angle - c.expected));
        EXPECT_LT(off, 12) << c.fields << " angle " << angle;
    }
}

// A toad resting on the ground in flight, its body tilted, its last take-off `sinceTakeOff` ago.
struct Landing {
    float tilt;
    float sinceTakeOff;
    bool lands;
    int livesLost;
};

// A dune takes the toad at any tilt once the grace time is over; the tilt only decides whether the
// landing costs a life.
TEST(ToadFlight, TouchingADuneAfterTheGraceTimeLandsAndTheHeadTestCostsALife) {
    const Landing cases[] = {
        {0, 1.5f, true, 0},    {60, 1.5f, true, 0}, // exactly the death angle is still safe
        {61, 1.5f, true, 1},                        // head first: a life, and it lands all the same
        {300, 1.5f, true, 0},                       // folded, 300 degrees is a 60 degree tilt
        {170, 0.5f, false, 0},                      // within the grace time nothing happens
    };
    TestEngine t;
    for (const Landing& c : cases) {
        t.load(ToadScene().controller(R"("hpLeft": 2, "scoreAddFactor": 2)").json());
        Toad toad(t);
        t.step();
        // The coming step adds one frame to the flight time, so one frame less is given here and
        // the landing is judged at the time in the table.
        toad.flyAt({0, 0}, {0, 0}, c.sinceTakeOff - kDt);
        toad.zh.lastDeath = 5;
        // tmpScore holds the score at the jump, so 7 - 2 = 5 points were made in this flight. At a
        // factor of 2 the landing adds 10 to the speed of 10.
        toad.score.score = 7;
        toad.zh.tmpScore = 2;
        toad.tiltBody(c.tilt);
        t.step();

        EXPECT_EQ(toad.zh.clipMode, c.lands) << "tilt " << c.tilt;
        EXPECT_EQ(toad.zh.hpLeft, 2 - c.livesLost) << "tilt " << c.tilt;
        // Landing pays scoreAddFactor per point since the jump; a hit drops to the lowest speed first.
        EXPECT_FLOAT_EQ(toad.zh.curSpeed, c.lands ? 10 + 2 * 5 : 10) << "tilt " << c.tilt;
    }
}

TEST(ToadFlight, AFloorTakesOnlyALandingBelowHalfTheDeathAngleAndNeverCostsALife) {
    // The death angle is 60 as in the dune test, so the limit is 30: a tilt of 29 lands and one of
    // 30 does not. The grace time holds here too, as the last row shows.
    const Landing cases[] = {
        {0, 1.5f, true, 0},    {29, 1.5f, true, 0}, {30, 1.5f, false, 0},
        {150, 1.5f, false, 0}, {0, 0.5f, false, 0},
    };
    TestEngine t;
    for (const Landing& c : cases) {
        // The scene's own ground is left out, so the floor on layer 10 is all the toad can touch.
        // Its "Ground" tag alone does not make it a dune.
        t.load(ToadScene()
                   .controller(R"("hpLeft": 2)")
                   .objects(R"({"id": "floor", "tag": "Ground", "layer": 10,
            "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-50, 0], [50, 0]]}}]},)")
                   .toadAt(Vec2{0, 0})
                   .noGround()
                   .json());
        Toad toad(t);
        t.step();
        toad.flyAt({0, 0}, {0, 0}, c.sinceTakeOff - kDt);
        toad.zh.lastDeath = 5;
        toad.tiltBody(c.tilt);
        t.step();
        EXPECT_EQ(toad.zh.clipMode, c.lands) << "tilt " << c.tilt;
        // Even at a tilt of 150, which would cost a life on a dune, the floor just refuses the
        // landing.
        EXPECT_EQ(toad.zh.hpLeft, 2);
    }
}

TEST(ToadFlight, AMountainThrowsTheToadUpAndCostsALifeEvenWithinTheGraceTime) {
    TestEngine t;
    // The box is 10 high and centred at -5, so its top lies at 0, right where the toad is put.
    t.load(ToadScene()
               .controller(R"("hpLeft": 2)")
               .objects(R"({"id": "peak", "layer": 11, "position": [0, -5],
        "components": [{"type": "BoxCollider2D", "fields": {"size": [20, 10]}}]},)")
               .toadAt(Vec2{0, 0})
               .noGround()
               .json());
    Toad toad(t);
    t.step();
    // A flight of 0.2 seconds is well inside the grace time, in which a dune would do nothing
    // after 0.5.
    toad.flyAt({0, 0}, {30, -5}, 0.2f);
    toad.zh.lastDeath = 5;
    t.step();

    EXPECT_EQ(toad.zh.hpLeft, 1);
    EXPECT_FALSE(toad.zh.clipMode);
    // The throw replaces the velocity instead of adding to it: nothing is left of (30, -5).
    EXPECT_EQ(toad.rb.velocity, Vec2(10, 100));
    // The throw starts a new flight, so the grace time for landing runs again from zero.
    EXPECT_FLOAT_EQ(toad.zh.jumpTime, 0);
}

TEST(ToadFlight, AirJumpsFollowTheAbilityFlags) {
    struct Case {
        const char* flags;
        int jumps; // taken out of one riding jump and four tries in the air
    };
    // The double jump takes precedence: with both flags on the toad gets one jump in the air, and
    // the endless jumps work only when canDoubleJump is off.
    const Case cases[] = {
        {R"("canDoubleJump": false, "canInfJump": false)", 1},
        {R"("canDoubleJump": true, "canInfJump": false)", 2},
        {R"("canDoubleJump": true, "canInfJump": true)", 2},
        {R"("canDoubleJump": false, "canInfJump": true)", 5},
    };
    TestEngine t;
    for (const Case& c : cases) {
        t.load(ToadScene().controller(c.flags).json());
        Toad toad(t);
        toad.zh.isPlaying = true;
        // These frames let the toad settle into riding, so that the first of the five tries is a
        // jump from the ground.
        t.step(5);
        for (int i = 0; i < 5; ++i) {
            toad.zh.Jump();
            t.step();
        }
        // Each jump taken pays 2 points and a refused one pays nothing, so the score counts the
        // jumps: five of them make 10.
        EXPECT_EQ(toad.score.score, 2 * c.jumps) << c.flags;
    }
}

TEST(ToadFlight, AJumpOfHeightZeroLeavesWithTheRidingSpeedOnlyFromTheGround) {
    TestEngine t;
    t.load(ToadScene().json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    t.step(10);
    // The toad is turned to 15 and its body to -40, two different angles, so the check after the
    // jump can tell which one the body took on.
    toad.object.setRotation(Quat::fromAngle(15));
    toad.tiltBody(-40);
    toad.zh.Jump(0);
    EXPECT_FALSE(toad.zh.clipMode);
    EXPECT_NEAR(toad.rb.velocity.x, 10, 1e-3);
    EXPECT_NEAR(toad.rb.velocity.y, 0, 1e-3);
    // A jump of height zero only lets go of the ground and pays no points, unlike the jumps
    // counted in AirJumpsFollowTheAbilityFlags.
    EXPECT_EQ(toad.score.score, 0);
    EXPECT_NEAR(toad.body.rotation().angle(), 15, 1e-3) << "the body snaps to the slope at take-off";

    // A take-off would overwrite the velocity, so a value that no jump produces shows whether
    // either of the next two calls got through.
    toad.rb.setVelocity({3, 3});
    toad.zh.Jump(0);
    toad.zh.Jump(35);
    EXPECT_EQ(toad.rb.velocity, Vec2(3, 3)) << "no jump in the air without an ability";
}

TEST(ToadFlight, WhileTheSpeedIsForcedJumpsAreIgnoredAndAFlyingToadRidesAgain) {
    TestEngine t;
    // With canInfJump on, a jump in the air would normally be taken, so its refusal below can only
    // come from the forced speed.
    t.load(ToadScene().controller(R"("canFall": true, "canInfJump": true)").json());
    Toad toad(t);
    t.step();
    toad.flyAt(kHigh, {10, 0});
    toad.object.setRotation(Quat::fromAngle(30));
    toad.zh.spop();
    toad.zh.Jump();
    EXPECT_EQ(toad.score.score, 0);
    // The toad is put back to riding in the next frame although it is about 500 above the ground,
    // and its turn of 30 degrees is undone. The forced speed of 0 is checked one frame later.
    t.step();
    EXPECT_TRUE(toad.zh.clipMode);
    EXPECT_EQ(toad.object.rotation(), Quat::identity());
    t.step();
    EXPECT_FLOAT_EQ(toad.zh.curSpeed, 0);
}

TEST(ToadFlight, OnlyASpeedAboveAThousandEndsTheRunAtOnce) {
    TestEngine t;
    // The limit itself is still allowed: 1000 leaves the run going, and half a unit more ends it.
    for (const float speed : {1000.0f, 1000.5f}) {
        t.load(ToadScene().controller(R"("hpLeft": 3)").json());
        Toad toad(t);
        t.step();
        toad.zh.lastDeath = 5;
        toad.rb.setVelocity({0, -speed});
        t.step();
        const bool ended = speed > 1000;
        EXPECT_EQ(toad.zh.stopPlay, ended) << speed;
        // All lives go at once, and the count ends at -1 rather than 0, whatever was left before.
        EXPECT_EQ(toad.zh.hpLeft, ended ? -1 : 3) << speed;
    }
}

} // namespace
} // namespace toad
