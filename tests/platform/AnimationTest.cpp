/*
 * Plays clips described in scene data through an Animator and checks the poses, the clip time and
 * the events that result. Two small components defined here make the effects visible: one receives
 * the colour track through Tintable, the other counts the events bound to it. The fixture loads
 * the same scene anew for each of its tests, and advance() turns seconds into fixed frames, after
 * which the tests read the objects. The last test loads faulty clip data of its own.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/Tintable.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {

// A component with a colour, as a shape or a label has.
class AnimationTestTint : public Component, public Tintable {
  public:
    Color color{};
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
};

// The body is empty as there are no fields to set from scene data; the registration alone lets a
// scene name the type.
TOAD_COMPONENT(AnimationTestTint) {}

// Counts how often a scene-bound event reached it.
class AnimationTestCounter : public Component {
  public:
    int count = 0;
    void Count() { ++count; }
};

TOAD_COMPONENT(AnimationTestCounter) {
    // "Count" is the name by which the "op" entries in the scene data find the method.
    t.op("Count", &AnimationTestCounter::Count);
}

namespace {

using testing::TestEngine;

// Sixteen frames a second: every time below is exact in binary.
constexpr float kStep = 0.0625f;

// Drops any remainder, so pass multiples of kStep: 0.9375 gives exactly 15 frames, but 0.1 would
// give one frame and move time by only 0.0625.
int framesFor(float seconds) {
    return static_cast<int>(seconds / kStep);
}

// "move" runs once over a second; "cycle" loops over a second with an event half way through.
constexpr const char* kScene = R"({"objects": [
    {"id": "finished", "components": [{"type": "AnimationTestCounter"}]},
    {"id": "halfway", "components": [{"type": "AnimationTestCounter"}]},
    {"id": "box", "children": [{"name": "Arm", "children": [{"name": "Hand"}]}],
     "components": [
        {"type": "AnimationTestTint"},
        {"type": "Animator", "fields": {
            "defaultClip": "move",
            "playOnStart": true,
            "onFinished": [{"target": "@finished", "component": "AnimationTestCounter", "op": "Count"}],
            "clips": [
                {"name": "cycle", "loop": true, "length": 1,
                 "tracks": [{"target": "Arm/Hand", "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [8, 0]}]}],
                 "events": [{"time": 0.5, "action": [{"target": "@halfway", "component": "AnimationTestCounter", "op": "Count"}]}]},
                {"name": "move",
                 "tracks": [{
                    "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 20]}],
                    "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
                    "scale": [{"time": 0.5, "value": [1, 1]}, {"time": 1, "value": [3, 2]}],
                    "color": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 1, "value": [0, 0, 1, 0]}]}]}
            ]}}]}
]})";

class AnimatorTest : public ::testing::Test {
  protected:
    // "playOnStart" has "move" running once this returns, so each test begins with that clip at
    // its start.
    void SetUp() override { t.load(kScene); }
    Animator& animator() { return t.component<Animator>("box"); }
    // Relies on the names in kScene; a missing child would be dereferenced as null.
    Object& hand() { return *t.object("box").findChild("Arm")->findChild("Hand"); }
    int count(const char* id) { return t.component<AnimationTestCounter>(id).count; }
    void advance(float seconds) { t.step(framesFor(seconds), kStep); }

    TestEngine t;
};

} // namespace

// Each row is reached from the one before, so the times must ascend. At 0.75 s the position is
// three quarters of the way to (10, 20), while the scale, whose keys run from 0.5 to 1, is only
// halfway: 1 + (3 - 1) / 2 = 2 and 1 + (2 - 1) / 2 = 1.5.
TEST_F(AnimatorTest, InterpolatesEveryTrackBetweenKeysAndHoldsTheEnds) {
    const struct {
        float at;
        Vec3 position;
        float degrees;
        Vec3 scale;
        Color color;
    } cases[] = {
        {0.0f, {0, 0}, 0, {1, 1, 1}, {1, 0, 0, 1}},
        {0.25f, {2.5f, 5}, 22.5f, {1, 1, 1}, {0.75f, 0, 0.25f, 0.75f}}, // before the first scale key
        {0.75f, {7.5f, 15}, 67.5f, {2, 1.5f, 1}, {0.25f, 0, 0.75f, 0.25f}},
        {1.0f, {10, 20}, 90, {3, 2, 1}, {0, 0, 1, 0}},
        {2.0f, {10, 20}, 90, {3, 2, 1}, {0, 0, 1, 0}}, // past the end: the last pose holds
    };
    float now = 0;
    const Object& box = t.object("box");
    for (const auto& c : cases) {
        // The first row asks for zero frames and so checks the pose that loading alone has
        // produced.
        advance(c.at - now);
        now = c.at;
        const Vec3 p = box.localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(box.localRotation().angle(), c.degrees, 1e-3f) << "at " << c.at;
        EXPECT_NEAR(box.localScale().x, c.scale.x, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(box.localScale().y, c.scale.y, 1e-4f) << "at " << c.at;
        const Color tint = t.component<AnimationTestTint>("box").color;
        EXPECT_NEAR(tint.r, c.color.r, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(tint.b, c.color.b, 1e-4f) << "at " << c.at;
        EXPECT_NEAR(tint.a, c.color.a, 1e-4f) << "at " << c.at;
    }
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopStopsOnceAndFiresFinished) {
    // 15 frames, one short of the end at 1 s. The next 16 run well past it, which shows that
    // "finished" fires once and not on each later frame.
    advance(0.9375f);
    EXPECT_TRUE(animator().isPlaying());
    EXPECT_EQ(count("finished"), 0);
    advance(1.0f);
    EXPECT_FALSE(animator().isPlaying());
    EXPECT_EQ(count("finished"), 1);
}

TEST_F(AnimatorTest, PlaysTheDefaultClipOrOneByName) {
    ASSERT_EQ(animator().currentClip()->name, "move");
    // Goes through the registered operation, as a scene-bound event does, rather than the C++
    // method.
    animator().type().op("Play")->call(animator(), ArgValue{std::string("cycle")});
    EXPECT_EQ(animator().currentClip()->name, "cycle");
    advance(0.25f);
    // A quarter of the way from 0 to 8.
    EXPECT_NEAR(hand().localPosition().x, 2.0f, 1e-4f);

    // An unknown name is logged and leaves the current clip as it was.
    animator().play("no-such-clip");
    EXPECT_TRUE(t.logged("no-such-clip"));
    EXPECT_EQ(animator().currentClip()->name, "cycle");

    animator().type().op("Play")->call(animator(), ArgValue{}); // no name: the default clip
    EXPECT_EQ(animator().currentClip()->name, "move");
    EXPECT_EQ(animator().clipTime(), 0.0f);
    // The first clip in kScene is "cycle", not the default "move", so the two rules give different
    // answers; keep that order in the scene.
    animator().defaultClip.clear(); // no default named: the first clip
    animator().playDefault();
    EXPECT_EQ(animator().currentClip()->name, "cycle");
}

TEST_F(AnimatorTest, ALoopWrapsAroundAndFiresItsEventsEveryRound) {
    animator().play("cycle");
    // Two full rounds and a quarter: the event at 0.5 s has come at 0.5 and 1.5, and the third
    // round has not reached it yet. The end of a round does not count as finishing.
    advance(2.25f);
    EXPECT_TRUE(animator().isPlaying());
    EXPECT_NEAR(animator().clipTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(hand().localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(count("halfway"), 2);
    EXPECT_EQ(count("finished"), 0);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndWhenStopped) {
    advance(0.25f);
    t.engine().setTimeScale(0);
    // At time scale zero the frames still run but the clip stands at 0.25 s, where x is 2.5, and
    // still counts as playing. Stop keeps the same pose but ends playback, without firing
    // "finished".
    advance(1.0f);
    EXPECT_NEAR(t.object("box").localPosition().x, 2.5f, 1e-4f);
    EXPECT_TRUE(animator().isPlaying());
    t.engine().setTimeScale(1);
    animator().type().op("Stop")->call(animator(), ArgValue{});
    advance(0.5f);
    EXPECT_NEAR(t.object("box").localPosition().x, 2.5f, 1e-4f);
    EXPECT_FALSE(animator().isPlaying());
    EXPECT_EQ(count("finished"), 0);
}

TEST(Animator, FaultsOfTheClipDataAreLoggedAndPlaybackGoesOn) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "box", "components": [{"type": "Animator", "fields": {
        "playOnStart": true,
        "clips": [{"name": "bad", "tracks": [
            {"target": "Missing/Part", "position": [{"time": 0, "value": [5, 5]}]},
            {"position": [{"time": 1, "value": [4, 0]}, {"time": 0, "value": [0, 0]}]}]}]}}]}]})");
    EXPECT_TRUE(t.logged("Missing/Part"));
    EXPECT_TRUE(t.logged("not in time order"));
    // Eight frames make 0.5 s. An x of 2 is halfway from 0 to 4, so the keys given in reverse were
    // still played in time order, and the track with the missing target did not hold up the other
    // one.
    t.step(8, kStep);
    EXPECT_NEAR(t.object("box").localPosition().x, 2.0f, 1e-4f);
}

} // namespace toad
