// Colliders that hit the toad: its own head on the ground, and cacti it runs into.

#include "run/Death.h"
#include "tests/run/ToadScene.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;
using testing::Toad;
using testing::ToadScene;

// The head hangs at height 30, clear of the ground, until a test lowers it. The cactus is 2 wide
// and 8 high with its middle raised by 4, so it covers x from 39 to 41 and y from 0 to 8. The
// stone waits above it at 20.
constexpr const char* kHeadAndCactus = R"(
    {"id": "head", "layer": 2, "position": [0, 30], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [2, 1]}},
      {"type": "Death", "fields": {"zhabka": "@toad", "isHead": true, "ground": [8]}}]},
    {"id": "cactus", "position": [40, 0], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [2, 8], "offset": [0, 4]}},
      {"type": "Death", "fields": {"isHead": false}}]},
    {"id": "stone", "position": [40, 20], "components": [
      {"type": "RigidBody2D", "fields": {"gravityScale": 0}},
      {"type": "CircleCollider2D", "fields": {"radius": 1}}]},)";

TEST(Hazards, TheHeadOnTheGroundHitsTheToadOnceASecond) {
    TestEngine t;
    t.load(ToadScene().controller(R"("hpLeft": 5)").objects(kHeadAndCactus).json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    // With both speeds at zero the toad stays away from the cactus, so every life lost comes from
    // the head.
    toad.zh.curSpeed = 0;
    toad.zh.minSpeed = 0;
    // Also outlasts the first second of the ride, in which no hit counts, so the first contact
    // below costs a life at once.
    t.stepSeconds(1.5f);
    EXPECT_EQ(toad.zh.hpLeft, 5) << "a head in the air touches nothing";

    t.object("head").setPosition({0, 0.2f, 0});
    // Hits fall at 0, 1 and 2 seconds, and the next would come at 3. That is three lives: 5 - 3 =
    // 2.
    t.stepSeconds(2.5f);
    EXPECT_EQ(toad.zh.hpLeft, 2)
        << "the contact lasts, the hits come at once, after one and after two seconds";
}

TEST(Hazards, ACactusHitsTheToadThatRunsIntoItAndNothingElse) {
    TestEngine t;
    t.load(ToadScene()
               .controller(R"("hpLeft": 5, "minSpeed": 30, "curSpeed": 30)")
               .objects(kHeadAndCactus)
               .json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    // Height 6 lies inside the cactus's box, while the toad is still on its way to x 40.
    t.object("stone").setPosition({40, 6, 0});
    t.step(10);
    EXPECT_EQ(toad.zh.hpLeft, 5) << "a stone in the cactus is no toad";

    t.stepSeconds(1.5f);
    // At speed 30 the toad covers about 45 in 1.5 seconds. Being past 41 proves that it went right
    // through the cactus and lost only one life on the way.
    ASSERT_GT(toad.object.position().x, 41);
    EXPECT_EQ(toad.zh.hpLeft, 4);
    EXPECT_TRUE(t.logged("death"));
}

TEST(Hazards, ACactusThatCostsALifeThrowsTheToadUpAndSlowsItButTheLastOneDoesNot) {
    struct Case {
        const char* name;
        int hpLeft;
        bool thrown;
    };
    // hpLeft counts the lives beyond the current one, so the toad still rides at 0 and the last
    // hit takes it to -1.
    for (const Case& c : {Case{"a life to spare", 5, true}, Case{"the last life", 0, false}}) {
        TestEngine t;
        t.load(ToadScene()
                   .controller(R"("minSpeed": 30, "curSpeed": 30, "hitKnockBack": [12, 25], "hpLeft": )" +
                               std::to_string(c.hpLeft))
                   .objects(kHeadAndCactus)
                   .json());
        Toad toad(t);
        toad.zh.isPlaying = true;
        // Stops on the very step of the hit, so the velocity is read before later steps change it.
        // The limit of 60 ends the loop if no hit comes, and the assertion below then fails.
        while (toad.zh.hpLeft == c.hpLeft && toad.object.position().x < 60) {
            t.step();
        }
        ASSERT_EQ(toad.zh.hpLeft, c.hpLeft - 1) << c.name;
        // clipMode goes off when the toad is thrown and stays on when it is not.
        EXPECT_EQ(!toad.zh.clipMode, c.thrown) << c.name;
        if (c.thrown) {
            EXPECT_EQ(toad.rb.velocity, (Vec2{12, 25})) << c.name;
            t.stepSeconds(3);
            EXPECT_EQ(toad.zh.hpLeft, c.hpLeft - 1) << "it comes down past the cactus, not on it again";
            EXPECT_GT(toad.object.position().x, 42);
        }
    }
}

TEST(Hazards, TheHeadOnTheGroundThrowsNothing) {
    TestEngine t;
    // The same knock-back as in the cactus test, so the difference in outcome comes from the head
    // and not from the settings.
    t.load(ToadScene().controller(R"("hpLeft": 5, "hitKnockBack": [12, 25])").objects(kHeadAndCactus).json());
    Toad toad(t);
    toad.zh.isPlaying = true;
    toad.zh.curSpeed = 0;
    toad.zh.minSpeed = 0;
    t.stepSeconds(1.1f); // past the second after the start in which no hit counts
    t.object("head").setPosition({0, 0.2f, 0});
    t.step(3);
    EXPECT_EQ(toad.zh.hpLeft, 4);
    // A life is lost, yet the toad stays clipped to the ground.
    EXPECT_TRUE(toad.zh.clipMode);
}

} // namespace
} // namespace toad
