// The riding toad: speed from descents and its limits, following the ground, launching boards,
// running out of ground, and taking off.

#include "platform/physics/RigidBody2D.h"
#include "tests/run/ToadScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace toad {
namespace {

using testing::TestEngine;
using testing::Toad;
using testing::ToadScene;

constexpr float kDt = TestEngine::kFrame;

// A straight dune falling to the right at `degrees` through the origin.
std::string slope(float degrees) {
    // The fall for each unit to the right. At 40 degrees it is about 0.84, so the line runs from
    // (-100, 84) to (3000, -2517).
    const float drop = std::tan(degrees * kDegToRad);
    return R"({"id": "slope", "tag": "Ground", "layer": 8, "components": [{"type": "EdgeCollider2D",
        "fields": {"points": [[-100, )" +
           testing::num(100 * drop) + "], [3000, " + testing::num(-3000 * drop) + "]]}}]},";
}

TEST(ToadRiding, GainsSpeedOnlyWhileTheGroundDropsFasterThanFourUnitsASecond) {
    struct Case {
        float lastVerticalSpeed;
        float gainPerSecond; // with speedUp 1
    };
    // The gain is the square root of the fall speed beyond 4: falling at 8 gives sqrt(8 - 4) = 2,
    // at 13 gives 3 and at 40 gives 6. Falling at 4 or slower, or rising, gives nothing.
    const Case cases[] = {{5, 0}, {0, 0}, {-4, 0}, {-8, 2}, {-13, 3}, {-40, 6}};
    TestEngine t;
    for (const Case& c : cases) {
        t.load(ToadScene()
                   .controller(R"("speedUp": 1, "maxSpeed": 100, "startMaxSpeed": 100, "maxXSpeed": 100)")
                   .json());
        Toad toad(t);
        toad.zh.isPlaying = true;
        // The gain comes from the vertical speed measured before this frame. The ground here is
        // flat, so only this preset value can bring one.
        toad.zh.tmpVelosity = {10, c.lastVerticalSpeed};
        t.step();
        EXPECT_NEAR(toad.zh.curSpeed, 10 + c.gainPerSecond * kDt, 1e-4)
            << "vertical speed " << c.lastVerticalSpeed;
    }
}

TEST(ToadRiding, RidingSpeedStaysWithinItsLimitsUnlessForced) {
    struct Case {
        const char* fields;
        float speed;
    };
    // The scene's limits are 10 and 30, so 4 is raised and 55 is cut. A forced speed holds even
    // below the minimum, and 0 counts as a real speed, not as unset. The scene sets curSpeed too,
    // so the later of two equal keys has to win.
    const Case cases[] = {
        {R"("curSpeed": 4)", 10},
        {R"("curSpeed": 55)", 30},
        {R"("curSpeed": 20, "doConstVelosity": true, "constVelosity": 3)", 3},
        {R"("curSpeed": 20, "doConstVelosity": true, "constVelosity": 0)", 0},
    };
    TestEngine t;
    for (const Case& c : cases) {
        t.load(ToadScene().controller(c.fields).json());
        Toad toad(t);
        toad.zh.isPlaying = true;
        t.step();
        EXPECT_FLOAT_EQ(toad.zh.curSpeed, c.speed) << c.fields;
        EXPECT_FLOAT_EQ(toad.zh.actualCurSpeed, c.speed) << c.fields;
    }
}

TEST(ToadRiding, FollowsASteepDuneTurnsToItsSlopeAndSpeedsUp) {
    TestEngine t;
    t.load(ToadScene()
               .controller(R"("speedUp": 2, "angleSmooth": 30, "maxSpeed": 100, "startMaxSpeed": 100,
                                       "maxXSpeed": 100)")
               .objects(slope(40))
               .noGround()
               .json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    t.stepSeconds(2);

    const Vec3 p = toad.object.position();
    EXPECT_GT(p.x, 15);
    EXPECT_NEAR(p.y, -p.x * std::tan(40 * kDegToRad), 0.01) << "the toad stays on the surface";
    // Angles run from 0 to 360, so 40 degrees downhill reads as 360 - 40 = 320.
    EXPECT_NEAR(toad.object.rotation().angle(), 320, 0.5);
    EXPECT_TRUE(toad.zh.clipMode);
    EXPECT_EQ(toad.rb.bodyType, BodyType::Kinematic);
    // While riding, the rigid body has no velocity of its own; the motion is found in tmpVelosity,
    // so a take-off has to hand a velocity to the body.
    EXPECT_EQ(toad.rb.velocity, Vec2(0, 0));
    // At the starting 10 the toad already falls at 10 * sin 40, about 6.4, so it gains speed from
    // the beginning.
    EXPECT_GT(toad.zh.curSpeed, 12) << "a 40 degree descent speeds the toad up";
    EXPECT_NEAR(toad.zh.tmpVelosity.y, -toad.zh.curSpeed * std::sin(40 * kDegToRad), 0.5);
}

// The board hangs half a unit above the flat dune and the toad, so the first frame has to choose
// the board over the dune.
TEST(ToadRiding, ALaunchingBoardThrowsTheToadUpWithTheJumpsPoints) {
    TestEngine t;
    t.load(ToadScene()
               .objects(R"({"id": "board", "tag": "Ground", "layer": 9, "position": [0, 0.5],
        "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-5, 0], [5, 0]]}}]},)")
               .json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    t.step();

    EXPECT_FALSE(toad.zh.clipMode);
    EXPECT_EQ(toad.rb.bodyType, BodyType::Dynamic);
    EXPECT_EQ(toad.rb.velocity, Vec2(10, 100));
    EXPECT_FLOAT_EQ(toad.zh.jumpTime, 0);
    EXPECT_EQ(toad.score.score, 2);
    EXPECT_NEAR(toad.object.position().y, 0.5, 1e-4) << "the board is where the toad took off";
    t.stepSeconds(0.5f);
    EXPECT_GT(toad.object.position().y, 30);
}

TEST(ToadRiding, WithNoGroundBelowTheToadDropsWithTheSpeedItRodeAt) {
    TestEngine t;
    t.load(ToadScene().toadAt(Vec2{100, 50}).noGround().json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    toad.zh.tmpVelosity = {12, -3};
    t.step();

    EXPECT_FALSE(toad.zh.clipMode);
    EXPECT_EQ(toad.rb.bodyType, BodyType::Dynamic);
    // curSpeed is 10 here, so the 12 shows that the body takes over tmpVelosity and not the riding
    // speed.
    EXPECT_EQ(toad.rb.velocity, Vec2(12, -3));
    EXPECT_NEAR(toad.object.position().x, 100, 0.5) << "never snapped to the origin";
    EXPECT_NEAR(toad.object.position().y, 50, 0.5);
    t.stepSeconds(1);
    EXPECT_LT(toad.object.position().y, 30) << "it falls under gravity";
    EXPECT_GT(toad.object.position().x, 110);
}

TEST(ToadRiding, TheSpaceKeyJumpsWithTheMeasuredSpeedAndTwoPoints) {
    TestEngine t;
    t.load(ToadScene().json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    // Riding first lets tmpVelosity be measured from real movement, since the jump takes its
    // sideways speed from there.
    t.stepSeconds(0.5f);
    ASSERT_NEAR(toad.zh.tmpVelosity.x, 10, 1e-3);

    t.keyDown("Space");
    t.step();
    EXPECT_FALSE(toad.zh.clipMode);
    EXPECT_EQ(toad.rb.bodyType, BodyType::Dynamic);
    EXPECT_NEAR(toad.rb.velocity.x, 10, 1e-3);
    EXPECT_FLOAT_EQ(toad.rb.velocity.y, 20);
    EXPECT_EQ(toad.score.score, 2);
    EXPECT_EQ(toad.zh.tmpScore, 0) << "the score before the jump's own points";
}

TEST(ToadRiding, TheSpeedLimitGrowsWithTheDistanceUpToItsTop) {
    struct Case {
        float distance;
        const char* fields;
        float limit;
    };
    // The limit grows evenly over the first 1000 units: at 500 it is 30 + (60 - 30) * 0.5 = 45,
    // and past 1000 it stays at 60. A constant limit replaces this, even below the starting 30.
    const Case cases[] = {
        {0, "", 30},
        {500, "", 45},
        {1000, "", 60},
        {2500, "", 60},
        {500, R"(, "doConstMaxSpeed": true, "constMaxSpeed": 20)", 20},
    };
    TestEngine t;
    for (const Case& c : cases) {
        t.load(
            ToadScene().controller(std::string(R"("startMaxSpeed": 30, "maxXSpeed": 60)") + c.fields).json());
        Toad toad(t);
        t.step();
        // Moving the start of the run back makes the distance without riding it.
        toad.score.startPos = {-c.distance, 0, 0};
        t.step();
        EXPECT_FLOAT_EQ(toad.zh.maxSpeed, c.limit) << "distance " << c.distance << c.fields;
    }
}

} // namespace
} // namespace toad
