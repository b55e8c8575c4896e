/*
 * Loads small scenes written as JSON into a test engine, moves objects or runs physics steps, and
 * compares ray hits, trigger notifications, touching and motion with values worked out by hand.
 * Ray casts and touch queries are asked directly, often with no step since the last move, while
 * trigger notifications come out of steps and gather in a log component until a test takes them.
 * The tests rely on one frame being one physics step of 0.02 seconds, so 50 steps make a second.
 * One group checks the splitting of outlines into convex parts without any engine.
 */
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConvexParts.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace toad {

// Writes down every trigger notification its object hears, with the other collider's object.
class PhysicsTriggerLog : public Component {
  public:
    // Grows in the order of the calls until takeHeard empties it, so the order of notifications
    // can be tested as well as their number.
    std::vector<std::string> heard;
    // Makes onTriggerEnter fail after it has written its line, to show what a throwing handler
    // does to the rest of the step.
    bool throwOnEnter = false;

    void onTriggerEnter(Collider& other) override {
        heard.push_back("enter " + other.object().name());
        if (throwOnEnter) {
            throw std::runtime_error("broken on purpose");
        }
    }
    void onTriggerStay(Collider& other) override { heard.push_back("stay " + other.object().name()); }
    void onTriggerLeave(Collider& other) override { heard.push_back("leave " + other.object().name()); }
};

// Registers the component under its own name, which is how the scenes below ask for it in their
// component lists.
TOAD_COMPONENT(PhysicsTriggerLog) {
    t.field("throwOnEnter", &PhysicsTriggerLog::throwOnEnter);
}

namespace {

using testing::TestEngine;
using Heard = std::vector<std::string>;

// Sets one bit for each layer number, so layers({8}) is 256 and a number given twice changes
// nothing. Numbers must lie from 0 to 31, since a wider shift of an unsigned int is undefined.
LayerMask layers(std::initializer_list<int> list) {
    LayerMask mask;
    for (int l : list) {
        mask.bits |= 1u << l;
    }
    return mask;
}

// GoogleTest builds a new fixture for each test, so no scene or log carries over from one test to
// the next. Inside a test, a further load starts a new case on the same engine.
class Physics : public ::testing::Test {
  protected:
    TestEngine t;

    // Frames of exactly one physics step each.
    void physicsSteps(int n) { t.step(n, Time::kPhysicsStep); }
    // The ray has no end unless the test calls raycastAll itself, and the default mask leaves out
    // layer 2, where the hidden box stands.
    std::vector<RaycastHit> castDown(Vec2 from, LayerMask mask = kRaycastLayers) {
        return t.scene().physics().raycastAll(from, {0, -1}, std::numeric_limits<float>::infinity(), mask);
    }
    // Returns the log and leaves it empty, so each check covers only what was heard since the last
    // one. Calls that ignore the result are there to throw away notifications the test does not
    // care about.
    Heard takeHeard(std::string_view id) {
        return std::exchange(t.component<PhysicsTriggerLog>(id).heard, {});
    }
};

// ---- Ray casts ----------------------------------------------------------------------------------

const char* kRayScene = R"({"objects": [
  {"id": "ground", "name": "Ground", "tag": "Ground", "layer": 8,
   "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-100, 0], [0, 0], [100, 10]]}}]},
  {"id": "crate", "name": "Crate", "tag": "Crate", "position": [0, 5],
   "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
  {"id": "hidden", "name": "Hidden", "layer": 2, "position": [0, 8],
   "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
  {"id": "coin", "name": "Coin", "tag": "Coin", "layer": 5, "position": [0, 12],
   "components": [{"type": "CircleCollider2D", "fields": {"radius": 1, "isTrigger": true}}]}
]})";

TEST_F(Physics, RayHitsEveryColliderNearestFirstAndSkipsTheIgnoreRaycastLayer) {
    t.load(kRayScene);
    const auto hits = castDown({0, 20});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].tag(), "Coin");
    EXPECT_EQ(hits[0].layer(), 5);
    // The coin's centre is at 12 with radius 1, so its top is at 13, and 20 - 13 = 7. It is a
    // trigger area, which a ray hits like a solid shape.
    EXPECT_NEAR(hits[0].distance, 7, 1e-3);
    EXPECT_EQ(hits[1].tag(), "Crate");
    // The crate's centre is at 5 and it is 2 high, so the ray meets its top at 6.
    EXPECT_NEAR(hits[1].point.y, 6, 1e-3);
    EXPECT_NEAR(hits[1].normal.y, 1, 1e-4);
    EXPECT_EQ(hits[2].tag(), "Ground");
    EXPECT_EQ(hits[2].layer(), 8);
    EXPECT_EQ(hits[2].object, &t.object("ground"));
    EXPECT_NEAR(hits[2].point.x, 0, 1e-3);
    EXPECT_NEAR(hits[2].point.y, 0, 1e-3);
    EXPECT_NEAR(hits[2].distance, 20, 1e-3);
    // The ray meets the ground at the vertex where a flat link joins one rising 10 in 100. Their
    // normals have a y of 1 and about 0.995, and the bound accepts either.
    EXPECT_GT(hits[2].normal.y, 0.9f);

    const auto withHidden = castDown({0, 20}, kAllLayers);
    ASSERT_EQ(withHidden.size(), 4u);
    // The hidden box has its top at 9, between the coin's 13 and the crate's 6, so it must be
    // sorted in as the second hit rather than added at the end.
    EXPECT_EQ(withHidden[1].object, &t.object("hidden"));
    EXPECT_EQ(castDown({0, 20}, layers({8})).size(), 1u);
}

TEST_F(Physics, RayRespectsItsLengthTheOneSidedGroundAndItsStartInsideAShape) {
    t.load(kRayScene);
    auto& physics = t.scene().physics();
    // Ten units down from 20 ends at 10: past the coin's top at 13, short of the crate's at 6.
    EXPECT_EQ(physics.raycastAll({0, 20}, {0, -1}, 10).size(), 1u);
    // From below the ground lets the ray through; the crate's underside is hit.
    const auto up = physics.raycastAll({50, -20}, {0, 1});
    EXPECT_TRUE(up.empty());
    // The direction is three units long on purpose: only where it points may matter, not its
    // length. The ray crosses the ground at 0 unheard and meets the crate's underside at 5 - 1 =
    // 4.
    const auto fromBelow = physics.raycastAll({0, -20}, {0, 3});
    ASSERT_FALSE(fromBelow.empty());
    EXPECT_EQ(fromBelow[0].tag(), "Crate");
    EXPECT_NEAR(fromBelow[0].point.y, 4, 1e-3);
    // Starting inside the crate: the crate is not hit, the ground below is.
    const auto inside = castDown({0, 5});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].tag(), "Ground");
    // A direction of zero points nowhere and gives no hits, rather than an error.
    EXPECT_TRUE(physics.raycastAll({0, 20}, {0, 0}).empty());
}

// A ray straight through the vertex two links share may round past both of them or hit both;
// every vertex of a dune far from the origin must give exactly one hit.
TEST_F(Physics, RayThroughEveryChainVertexHitsOnce) {
    t.load(R"({"objects": [{"id": "dune", "tag": "Ground", "components": [{"type": "EdgeCollider2D"}]}]})");
    std::vector<Vec2> points;
    // The points run left to right, so the side that stops a ray faces up. Far from the origin
    // floats are coarse, which is what makes the ray and the shared vertex round differently.
    for (int i = 0; i < 200; ++i) {
        const float x = 4000.0f + static_cast<float>(i) * 7.31f;
        points.push_back({x, 30.0f * std::sin(static_cast<float>(i) * 0.7f) + 0.37f * static_cast<float>(i)});
    }
    t.component<EdgeCollider2D>("dune").setPoints(points);
    int misses = 0, doubles = 0;
    // The first and last points are left out, because each belongs to one link only and the test
    // is about vertices that two links share.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const auto hits = castDown({points[i].x, points[i].y + 50});
        misses += hits.empty() ? 1 : 0;
        doubles += hits.size() > 1 ? 1 : 0;
        if (hits.size() == 1) {
            // The tolerance is wider than in the other ray tests to leave room for rounding at x
            // beyond 4000.
            EXPECT_NEAR(hits[0].point.y, points[i].y, 2e-2) << "vertex " << i;
        }
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(doubles, 0);
}

// Box2D stops the whole game on a body placed at NaN and on a ray of no length.
TEST_F(Physics, PlacesThatAreNotNumbersAndEmptyRaysNeverReachBox2D) {
    t.load(kRayScene);
    Object& lost = t.scene().createObject("Lost");
    // The place is spoilt before the collider is added, so the collider has to cope with it at the
    // moment its shape is made.
    lost.setPosition({std::nanf(""), 0, 0});
    lost.addComponent<BoxCollider2D>();
    EXPECT_TRUE(t.logged("not a number"));
    auto& physics = t.scene().physics();
    EXPECT_TRUE(physics.raycastAll({std::nanf(""), 0}, {0, -1}).empty());
    // A length of zero or less is an empty ray. It gives no hits even though the coin lies
    // straight below the start.
    EXPECT_TRUE(physics.raycastAll({0, 20}, {0, -1}, 0).empty());
    EXPECT_TRUE(physics.raycastAll({0, 20}, {0, -1}, -5).empty());
    physicsSteps(1);
    // The coin, the crate and the ground make three, and the lost box is the fourth; the hidden
    // box is still left out by the default mask.
    EXPECT_EQ(castDown({0, 20}).size(), 4u); // the lost box stands at the origin
}

TEST_F(Physics, ConcavePolygonCollidesOnlyWhereItIsSolid) {
    t.load(R"({"objects": [{"id": "ell", "tag": "Ground", "components": [{"type": "PolygonCollider2D",
        "fields": {"points": [[0, 0], [0, 4], [1, 4], [1, 1], [4, 1], [4, 0]]}}]}]})");
    struct Case {
        float x;
        float top; // where a ray from above meets the shape
    };
    // At x = 1.5 the convex hull of the outline would reach up to 3.5, while the shape itself ends
    // at 1, so this case tells a real split from a hull. One hit per ray also means that the parts
    // of a polygon count as one collider.
    for (const Case& c : {Case{0.5f, 4}, Case{3, 1}, Case{1.5f, 1}}) {
        const auto hits = castDown({c.x, 10});
        ASSERT_EQ(hits.size(), 1u) << c.x;
        EXPECT_NEAR(hits[0].point.y, c.top, 1e-3) << c.x;
    }
    EXPECT_TRUE(castDown({5, 10}).empty());
}

TEST(ConvexParts, SplitsIntoConvexPiecesOfAtMostEightCornersCoveringTheOutline) {
    // Shoelace formula, positive for counter-clockwise outlines and negative for clockwise ones.
    // The L below covers 4 + 3 = 7 and therefore comes out as -7.
    auto area = [](const std::vector<Vec2>& p) {
        float twice = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        }
        return twice / 2;
    };
    std::vector<Vec2> twelveGon, star;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 6;
        twelveGon.push_back({std::cos(a), std::sin(a)});
        // Even corners lie at radius 2 and odd ones at 0.8, which gives six spikes with an inward
        // corner between each two. The twelve-sided shape is already convex and needs splitting
        // only because it has more than eight corners.
        const float r = i % 2 == 0 ? 2.0f : 0.8f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<Vec2> clockwiseL{{0, 0}, {0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}};
    for (const auto& outline : {twelveGon, star, clockwiseL}) {
        std::vector<std::vector<Vec2>> parts;
        ASSERT_TRUE(convexParts(outline, 8, parts));
        float total = 0;
        for (const auto& part : parts) {
            EXPECT_LE(part.size(), 8u);
            EXPECT_GT(area(part), 0); // counter-clockwise
            for (std::size_t i = 0; i < part.size(); ++i) {
                const Vec2 a = part[i], b = part[(i + 1) % part.size()], c = part[(i + 2) % part.size()];
                // The cross product of two edges in a row is positive for a left turn. Slightly
                // below zero is allowed, so that corners in a straight line pass despite rounding.
                EXPECT_GE((b - a).x * (c - b).y - (b - a).y * (c - b).x, -1e-6f); // convex
            }
            total += area(part);
        }
        // The absolute value is needed because the L is given clockwise, while its parts come back
        // counter-clockwise with positive areas.
        EXPECT_NEAR(total, std::abs(area(outline)), 1e-4);
    }
    std::vector<std::vector<Vec2>> parts;
    EXPECT_FALSE(convexParts({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, parts)); // a bow tie crosses itself
    EXPECT_FALSE(convexParts({{0, 0}, {1, 1}, {2, 2}}, 8, parts));         // no area
}

// ---- Trigger areas ------------------------------------------------------------------------------

const char* kTriggerScene = R"({"physics": {"ignore": [[0, 6]]}, "objects": [
  {"id": "toad", "name": "Toad", "tag": "Player", "components": [
     {"type": "RigidBody2D", "fields": {"bodyType": 1}},
     {"type": "CapsuleCollider2D", "fields": {"size": [1, 2]}},
     {"type": "PhysicsTriggerLog"}]},
  {"id": "coin", "name": "Coin", "position": [10, 0], "components": [
     {"type": "CircleCollider2D", "fields": {"radius": 1, "isTrigger": true}},
     {"type": "PhysicsTriggerLog"}]},
  {"id": "ground", "name": "Ground", "components": [
     {"type": "EdgeCollider2D", "fields": {"points": [[-50, 0.5], [50, 0.5]]}}]},
  {"id": "ghost", "name": "Ghost", "layer": 6, "position": [30, 0], "components": [
     {"type": "CircleCollider2D", "fields": {"radius": 1, "isTrigger": true}},
     {"type": "PhysicsTriggerLog"}]}
]})";

TEST_F(Physics, KinematicToadEntersStaysInAndLeavesATriggerArea) {
    t.load(kTriggerScene);
    Object& toad = t.object("toad");
    physicsSteps(2);
    EXPECT_EQ(takeHeard("coin"), Heard{}); // the ground overlaps the coin, but neither has a body
    // The ground line also crosses the toad's capsule, but neither of the two is a trigger area,
    // so there is nothing to tell.
    EXPECT_EQ(takeHeard("toad"), Heard{});

    // The capsule is 1 wide and reaches from 9 to 10, the coin from 9 to 11. The object is placed
    // there directly, and the next step finds the overlap.
    toad.setPosition({9.5f, 0, 0});
    physicsSteps(1);
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
    EXPECT_EQ(takeHeard("toad"), Heard{"enter Coin"});
    physicsSteps(2);
    EXPECT_EQ(takeHeard("coin"), (Heard{"stay Toad", "stay Toad"}));
    EXPECT_EQ(takeHeard("toad"), (Heard{"stay Coin", "stay Coin"}));

    toad.setPosition({20, 0, 0});
    // Two steps, yet one line on each side: a leave is told once and no stay comes with it.
    physicsSteps(2);
    EXPECT_EQ(takeHeard("coin"), Heard{"leave Toad"});
    EXPECT_EQ(takeHeard("toad"), Heard{"leave Coin"});

    toad.setPosition({30, 0, 0}); // a trigger on a layer that never meets the toad's
    physicsSteps(2);
    EXPECT_EQ(takeHeard("ghost"), Heard{});
    EXPECT_EQ(takeHeard("toad"), Heard{});
}

TEST_F(Physics, KinematicBodyMovingAtSpeedPassesThroughATrigger) {
    t.load(kTriggerScene);
    auto& body = t.component<RigidBody2D>("toad");
    // At 100 units a second a step covers 2 units. The toad overlaps the coin while its x is
    // between 8.5 and 11.5, so of the places 8, 10 and 12 just the middle one is inside.
    body.setVelocity({100, 0});
    physicsSteps(10); // 20 units: through the coin at 10
    EXPECT_NEAR(t.object("toad").position().x, 20, 1e-3);
    const Heard heard = takeHeard("coin");
    // Only the first and last lines are fixed, so any number of stays may come between them.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "enter Toad");
    EXPECT_EQ(heard.back(), "leave Toad");
}

TEST_F(Physics, SwitchingSimulationOrActivityEndsAndRestartsOverlaps) {
    t.load(kTriggerScene);
    t.object("toad").setPosition({10, 0, 0});
    physicsSteps(1);
    takeHeard("coin");
    takeHeard("toad");
    auto& body = t.component<RigidBody2D>("toad");
    // Taking the body out of the simulation ends its overlaps with a leave on the next step,
    // although the toad has not moved. Switching it back on counts as a fresh entry.
    body.setSimulated(false);
    physicsSteps(1);
    EXPECT_EQ(takeHeard("coin"), Heard{"leave Toad"});
    body.setSimulated(true);
    physicsSteps(1);
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
    // Drops the toad's own leave and enter, so that the silence checked next belongs to the coin's
    // deactivation alone.
    takeHeard("toad");

    // A deactivated coin drops out silently and is entered anew once back.
    t.object("coin").setActive(false);
    physicsSteps(1);
    EXPECT_EQ(takeHeard("toad"), Heard{});
    t.object("coin").setActive(true);
    physicsSteps(1);
    EXPECT_EQ(takeHeard("toad"), Heard{"enter Coin"});
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
}

TEST_F(Physics, AFailingTriggerHandlerIsLoggedAndTheOtherSideStillHears) {
    t.load(kTriggerScene);
    // The toad's handler throws while the coin's does not, so the coin's log shows whether the
    // failure stopped the notification on the other side. The step itself must return normally
    // too.
    t.component<PhysicsTriggerLog>("toad").throwOnEnter = true;
    t.object("toad").setPosition({10, 0, 0});
    physicsSteps(1);
    EXPECT_TRUE(t.logged("broken on purpose"));
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
}

TEST_F(Physics, ColliderOnAChildOfTheBodyNotifiesBothObjectsOncePerPair) {
    t.load(R"({"objects": [
      {"id": "toad", "name": "Toad", "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1}},
          {"type": "PhysicsTriggerLog"}],
       "children": [{"id": "feet", "name": "Feet", "position": [0, -1], "components": [
          {"type": "CircleCollider2D", "fields": {"radius": 0.5, "isTrigger": true}},
          {"type": "PhysicsTriggerLog"}]}]},
      {"id": "water", "name": "Water", "position": [0, -1.5], "components": [
          {"type": "BoxCollider2D", "fields": {"size": [4, 1], "isTrigger": true}},
          {"type": "PhysicsTriggerLog"}]}
    ]})");
    physicsSteps(1);
    // The child has no body of its own, so its collider belongs to the nearest one above it, the
    // parent's.
    EXPECT_EQ(t.component<CircleCollider2D>("feet").attachedRigidBody(), &t.component<RigidBody2D>("toad"));
    // The feet reach from -1.5 to -0.5 and the water from -2 to -1, so they overlap from the
    // start. The water hears the name of the collider's object, not of the body's.
    EXPECT_EQ(takeHeard("water"), Heard{"enter Feet"});
    EXPECT_EQ(takeHeard("feet"), Heard{"enter Water"});
    // The body's object is told as well, even though it carries no collider. All three logs hold
    // exactly one line, so the second listener on the toad's side does not double the others.
    EXPECT_EQ(takeHeard("toad"), Heard{"enter Water"});
}

// A coin, once collected, gets a body of its own and flies off: the toad it overlaps neither
// leaves nor enters again, and the coin's collider now moves with the new body. With a body it
// meets the ground too.
TEST_F(Physics, ABodyAddedToAnObjectTakesOverItsColliderWithoutNewNotifications) {
    t.load(kTriggerScene);
    t.object("toad").setPosition({10, 0, 0});
    physicsSteps(1);
    takeHeard("coin");
    auto& coinBody = t.object("coin").addComponent<RigidBody2D>();
    coinBody.setGravityScale(4);
    coinBody.addRelativeForce({0, 50});
    EXPECT_EQ(t.component<CircleCollider2D>("coin").attachedRigidBody(), &coinBody);
    physicsSteps(1);
    // The old overlap goes on as a stay despite the change of body. The ground line at 0.5 crosses
    // the coin, whose radius is 1, and is heard now because one of the two has a body.
    EXPECT_EQ(takeHeard("coin"), (Heard{"stay Toad", "enter Ground"}));
    physicsSteps(50);
    // A trigger area is not held up by the ground. One second at four times 9.81 is a fall of
    // nearly 20 by itself, before the short push upwards is counted.
    EXPECT_LT(t.object("coin").position().y, -10);
    const Heard heard = takeHeard("coin");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "leave Toad"), heard.end());
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "enter Toad"), heard.end());
}

// Every kind of body meets a trigger area, whichever side the area is on, and a pair is heard of
// once however many ways the physics finds it. Colliders standing on their own never meet.
TEST_F(Physics, TriggerPairsMeetForEveryBodyTypeAndAreHeardOnce) {
    struct Case {
        const char* mover; // the components of the object moved into the area
        const char* area;  // the area's own body, if any
        bool meets;
    };
    // Each of these texts ends in a comma because the collider follows it in the same component
    // list. Without gravity the dynamic body stays where the test puts it.
    const char* kinematic = R"({"type": "RigidBody2D", "fields": {"bodyType": 1}},)";
    const char* fixed = R"({"type": "RigidBody2D", "fields": {"bodyType": 2}},)";
    const char* falling = R"({"type": "RigidBody2D", "fields": {"gravityScale": 0}},)";
    const Case cases[] = {
        {kinematic, "", true},      {kinematic, kinematic, true}, {kinematic, fixed, true},
        {fixed, "", true},          {fixed, kinematic, true},     {falling, "", true},
        {falling, kinematic, true}, {falling, falling, true},     {"", "", false},
    };
    for (const Case& c : cases) {
        t.load(std::string(R"({"objects": [
          {"id": "mover", "name": "Mover", "position": [-10, 0], "components": [)") +
               c.mover +
               R"({"type": "BoxCollider2D", "fields": {"size": [1, 1]}}, {"type": "PhysicsTriggerLog"}]},
          {"id": "area", "name": "Area", "components": [)" +
               c.area + R"({"type": "CircleCollider2D", "fields": {"radius": 2, "isTrigger": true}},
             {"type": "PhysicsTriggerLog"}]}]})");
        const std::string label = std::string(c.mover) + " into " + c.area;
        physicsSteps(1);
        t.object("mover").setPosition({0, 0, 0});
        // Two steps show both halves of the rule: one enter and then one stay, with no second line
        // for a pair that is found from both sides.
        physicsSteps(2);
        EXPECT_EQ(takeHeard("area"), c.meets ? (Heard{"enter Mover", "stay Mover"}) : Heard{}) << label;
        EXPECT_EQ(takeHeard("mover"), c.meets ? (Heard{"enter Area", "stay Area"}) : Heard{}) << label;
        t.object("mover").setPosition({10, 0, 0});
        physicsSteps(1);
        EXPECT_EQ(takeHeard("area"), c.meets ? Heard{"leave Mover"} : Heard{}) << label;
    }
}

// Bodies left at rest fall asleep in the physics; a trigger area placed on one, or one placed in a
// trigger area, is entered all the same.
TEST_F(Physics, BodiesAtRestStillMeetATriggerAreaPlacedOnThem) {
    t.load(kTriggerScene);
    physicsSteps(100); // two seconds without moving
    // First the area is moved onto the resting toad; further down the toad is moved into the
    // resting coin. Both ways are needed, as a different object has been at rest each time.
    t.object("coin").setPosition({0, 0, 0});
    physicsSteps(1);
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
    t.object("coin").setPosition({10, 0, 0});
    physicsSteps(100);
    // Discards the leave from moving the coin away, so the last check sees the new entry alone.
    takeHeard("coin");
    t.object("toad").setPosition({10, 0, 0});
    physicsSteps(1);
    EXPECT_EQ(takeHeard("coin"), Heard{"enter Toad"});
}

// A body the step itself moves is heard where the step leaves it: the step that carries a falling
// ball into the water tells of it, not the one after.
TEST_F(Physics, ABodyMovedByTheStepEntersInTheStepThatBringsItIn) {
    t.load(R"({"objects": [
      {"id": "ball", "name": "Ball", "position": [0, 3], "components": [
          {"type": "RigidBody2D", "fields": {"gravityScale": 0, "velocity": [0, -50]}},
          {"type": "CircleCollider2D", "fields": {"radius": 0.5}}]},
      {"id": "water", "name": "Water", "components": [
          {"type": "BoxCollider2D", "fields": {"size": [10, 2], "isTrigger": true}},
          {"type": "PhysicsTriggerLog"}]}]})");
    // The ball sinks about 1 unit a step, its underside going from 2.5 to 1.5 to 0.5, while the
    // water's top is at 1. The second step should bring it in, and four leave some room.
    for (int step = 0; step < 4; ++step) {
        physicsSteps(1);
        const float bottom = t.object("ball").position().y - 0.5f;
        const Heard heard = takeHeard("water");
        // The test asks where the step left the ball instead of counting steps, so the enter has
        // to come in the very step that crosses the surface, neither earlier nor later.
        if (bottom < 1) {
            ASSERT_FALSE(heard.empty()) << "step " << step;
            EXPECT_EQ(heard.front(), "enter Ball") << "step " << step;
            return;
        }
        EXPECT_EQ(heard, Heard{}) << "step " << step;
    }
    FAIL() << "the ball never reached the water";
}

// ---- Touching -----------------------------------------------------------------------------------

const char* kTouchScene = R"({"physics": {"ignore": [[4, 9]]}, "objects": [
  {"id": "ground", "layer": 8, "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-50, 0], [50, 0]]}}]},
  {"id": "wall", "layer": 9, "position": [20, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 10]}}]},
  {"id": "water", "layer": 8, "position": [-20, 10], "components": [
      {"type": "BoxCollider2D", "fields": {"size": [4, 4], "isTrigger": true}}]},
  {"id": "head", "layer": 4, "position": [0, 3], "components": [
      {"type": "BoxCollider2D", "fields": {"size": [1, 1], "isTrigger": true}}]}
]})";

// The toad's head is a trigger area on its visible body, an object without a rigid body.
TEST_F(Physics, ColliderWithoutABodyTouchesStaticGroundWhereverItIsMoved) {
    t.load(kTouchScene);
    struct Case {
        Vec2 at;
        LayerMask mask;
        bool touching;
    };
    // The head is 1 high, so at 0.4 it reaches from -0.1 to 0.9 and crosses the ground line at 0.
    // At 20, 3 it lies fully inside the wall, and only the layer rule keeps the two apart.
    const Case cases[] = {
        {{0, 0.4f}, layers({8}), true},  // head in the sand
        {{0, 3}, layers({8}), false},    // up in the air
        {{0, 0.4f}, layers({9}), false}, // the sand is not on that layer
        {{20, 3}, layers({9}), false},   // layers 4 and 9 never collide
        {{-20, 10}, layers({8}), false}, // trigger areas do not count
        {{0, 0.4f}, kAllLayers, true},
    };
    Object& head = t.object("head");
    const auto& collider = t.component<BoxCollider2D>("head");
    for (const Case& c : cases) {
        head.setPosition({c.at.x, c.at.y, 0}); // no physics step in between
        // The query has to work from where the head stands now. An answer kept from the last step
        // would be wrong here, since no step has run since loading.
        EXPECT_EQ(collider.isTouchingLayers(c.mask), c.touching) << c.at.x << ", " << c.at.y;
    }
    head.setPosition({0, 0.4f, 0});
    // The same question put to a single collider. The wall is 20 units away, so touching the
    // ground must not count as touching it.
    EXPECT_TRUE(collider.isTouching(t.component<EdgeCollider2D>("ground")));
    EXPECT_FALSE(collider.isTouching(t.component<BoxCollider2D>("wall")));
}

TEST_F(Physics, KinematicAndDynamicBodiesTouchTheGround) {
    t.load(R"({"objects": [
      {"id": "ground", "layer": 8, "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-50, 0], [50, 0]]}}]},
      {"id": "toad", "position": [0, 1], "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1}},
          {"type": "CapsuleCollider2D", "fields": {"size": [1, 2]}}]},
      {"id": "ball", "position": [10, 5], "components": [{"type": "RigidBody2D"},
          {"type": "CircleCollider2D", "fields": {"radius": 0.5}}]}
    ]})");
    auto& toad = t.component<RigidBody2D>("toad");
    // The capsule is 2 high and centred at 1, so its lower end just meets the ground at 0, and
    // mere contact counts. Raised to 1.5 it hangs half a unit clear.
    EXPECT_TRUE(toad.isTouchingLayers(layers({8})));
    t.object("toad").setPosition({0, 1.5f, 0});
    EXPECT_FALSE(toad.isTouchingLayers(layers({8})));
    EXPECT_FALSE(t.component<RigidBody2D>("ball").isTouchingLayers(layers({8})));
    physicsSteps(100); // falls and comes to rest
    EXPECT_TRUE(t.component<RigidBody2D>("ball").isTouchingLayers(layers({8})));
    // The ball's radius is 0.5, so that is where its centre rests. The wide tolerance allows for
    // the small gap or overlap a solver leaves at a contact.
    EXPECT_NEAR(t.object("ball").position().y, 0.5f, 0.4f);
}

// ---- Simulation ---------------------------------------------------------------------------------

TEST_F(Physics, LayerMatrixDecidesWhetherABallLandsOnTheGround) {
    struct Case {
        const char* physics;
        bool lands;
    };
    // The ignored pair names the ground's layer before the ball's, while other scenes put the
    // lower number first, so the order within a pair does not matter.
    for (const Case& c : {Case{"{}", true}, Case{R"({"ignore": [[8, 3]]})", false}}) {
        t.load(std::string(R"({"physics": )") + c.physics + R"(, "objects": [
          {"id": "ground", "layer": 8, "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-50, 0], [50, 0]]}}]},
          {"id": "ball", "layer": 3, "position": [0, 3], "components": [{"type": "RigidBody2D"},
              {"type": "CircleCollider2D", "fields": {"radius": 0.5}}]}]})");
        physicsSteps(100);
        // A ball that lands rests near 0.5. One that is let through falls almost 20 units in the
        // two seconds and ends far below zero.
        EXPECT_EQ(t.object("ball").position().y > 0, c.lands) << c.physics;
    }
}

TEST_F(Physics, GroundIsSolidBelowALeftToRightEdgeOnly) {
    t.load(R"({"physics": {"gravity": [0, 0]}, "objects": [
      {"id": "ground", "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-50, 0], [50, 0]]}}]},
      {"id": "falling", "position": [0, 5], "components": [{"type": "RigidBody2D", "fields": {"velocity": [0, -20]}},
          {"type": "CircleCollider2D", "fields": {"radius": 0.5}}]},
      {"id": "rising", "position": [10, -5], "components": [{"type": "RigidBody2D", "fields": {"velocity": [0, 20]}},
          {"type": "CircleCollider2D", "fields": {"radius": 0.5}}]}]})");
    // With gravity off, one second carries a free ball 20 units. The falling one would end at -15
    // if nothing stopped it, and the rising one at 15, so above 5 means it was not held back.
    physicsSteps(50);
    EXPECT_GT(t.object("falling").position().y, 0);
    EXPECT_GT(t.object("rising").position().y, 5);
}

TEST_F(Physics, FastBodiesMoveTheirFullSpeed) {
    // Box2D limits how fast a body may move. At these speeds a step covers 20 and 30 units, and
    // the full distance must come out, with nothing cut off.
    for (float speed : {1000.0f, 1500.0f}) {
        t.load(R"({"objects": [{"id": "body", "components": [
            {"type": "RigidBody2D", "fields": {"gravityScale": 0}}, {"type": "CircleCollider2D"}]}]})");
        t.component<RigidBody2D>("body").setVelocity({speed, 0});
        physicsSteps(50); // one second
        EXPECT_NEAR(t.object("body").position().x, speed, speed * 1e-3) << speed;
        EXPECT_NEAR(t.component<RigidBody2D>("body").velocity.x, speed, 1e-2) << speed;
    }
}

TEST_F(Physics, LaunchUnderGravityScaleSixPeaksWhereKinematicsSays) {
    t.load(R"({"objects": [{"id": "toad", "components": [
        {"type": "RigidBody2D", "fields": {"gravityScale": 6, "velocity": [0, 100]}},
        {"type": "CapsuleCollider2D"}]}]})");
    float peak = 0, peakTime = 0;
    // 150 steps are three seconds, well past the peak at about 1.7, so the way down is covered and
    // the final speed can be checked too.
    for (int i = 1; i <= 150; ++i) {
        physicsSteps(1);
        if (t.object("toad").position().y > peak) {
            peak = t.object("toad").position().y;
            peakTime = static_cast<float>(i) * Time::kPhysicsStep;
        }
    }
    const float g = 9.81f * 6;
    EXPECT_NEAR(peak, 100 * 100 / (2 * g), 1.5f); // 84.9, less half a step's travel
    EXPECT_NEAR(peakTime, 100 / g, 0.03f);
    // Nothing stands in the way, so the speed after three seconds is 100 - 58.86 * 3, about -76.6.
    EXPECT_NEAR(t.component<RigidBody2D>("toad").velocity.y, 100 - g * 3, 0.1f);
}

// Forces act for one step in the body's own axes, on the scene-set mass (not on the capsule's area).
TEST_F(Physics, RelativeForcePushesAlongTheBodysOwnAxesForOneStep) {
    t.load(R"({"physics": {"gravity": [0, 0]}, "objects": [{"id": "coin", "rotation": 90, "components": [
        {"type": "RigidBody2D", "fields": {"mass": 2, "freezeRotation": true}},
        {"type": "CapsuleCollider2D", "fields": {"size": [1, 3]}}]}]})");
    auto& body = t.component<RigidBody2D>("coin");
    body.addRelativeForce({0, 500});
    physicsSteps(1);
    // Turned by 90 degrees, the body's own up points along negative x. 500 for 0.02 seconds on a
    // mass of 2 gives a speed of 5 that way; frozen rotation keeps the axes from turning.
    EXPECT_NEAR(body.velocity.x, -500 * Time::kPhysicsStep / 2, 1e-3);
    EXPECT_NEAR(body.velocity.y, 0, 1e-3);
    physicsSteps(1);
    // A second step without a new force leaves the speed unchanged, so the first force was used up
    // and not applied again.
    EXPECT_NEAR(body.velocity.x, -5, 1e-3);
    body.addForce({0, 100});
    physicsSteps(1);
    // addForce works in world axes: despite the turn, the push goes straight up and adds 100 *
    // 0.02 / 2 = 1.
    EXPECT_NEAR(body.velocity.y, 1, 1e-3);
}

TEST_F(Physics, KinematicBodyIgnoresGravityUntilItTurnsDynamic) {
    t.load(R"({"objects": [{"id": "toad", "position": [0, 10], "components": [
        {"type": "RigidBody2D", "fields": {"bodyType": 1}}, {"type": "CapsuleCollider2D"}]}]})");
    auto& body = t.component<RigidBody2D>("toad");
    body.setVelocity({1.6f, 0});
    physicsSteps(10);
    // Exactly 10, with no tolerance, as gravity must not touch a kinematic body at all. Sideways
    // it moves 1.6 * 0.2 = 0.32.
    EXPECT_FLOAT_EQ(t.object("toad").position().y, 10);
    EXPECT_NEAR(t.object("toad").position().x, 0.32f, 1e-4);
    EXPECT_EQ(body.velocity, Vec2(1.6f, 0)); // reads back as set, not through the metre scale
    body.setBodyType(BodyType::Dynamic);
    body.setVelocity({50, 10});
    physicsSteps(1);
    // The change of type keeps the place already reached, and the new speed adds 50 * 0.02 = 1 in
    // a single step.
    EXPECT_NEAR(t.object("toad").position().x, 0.32f + 1, 1e-3);
    // Any loss of upward speed shows that gravity now acts on the body.
    EXPECT_LT(body.velocity.y, 10);
}

TEST_F(Physics, DynamicBodyUnderATurnedParentWritesItsWorldPlaceBack) {
    t.load(
        R"({"physics": {"gravity": [0, -10]}, "objects": [{"id": "parent", "position": [100, 50], "rotation": 90,
        "children": [{"id": "ball", "position": [2, 0], "components": [{"type": "RigidBody2D"},
            {"type": "CircleCollider2D"}]}]}]})");
    Object& ball = t.object("ball");
    EXPECT_NEAR(ball.position().x, 100, 1e-4);
    // The parent's quarter turn carries the local offset of 2 along x to 2 upwards, so the ball
    // starts at 50 + 2 = 52.
    EXPECT_NEAR(ball.position().y, 52, 1e-4);
    physicsSteps(50);
    // Symplectic steps: the fall after n steps is g dt^2 n (n + 1) / 2.
    const float fall = 10 * Time::kPhysicsStep * Time::kPhysicsStep * 50 * 51 / 2;
    EXPECT_NEAR(ball.position().x, 100, 1e-3);
    EXPECT_NEAR(ball.position().y, 52 - fall, 1e-2);
    // The fall comes to 5.1, so the ball ends at 46.9 in the world and at -3.1 on the parent's x
    // axis. Writing the world place straight into the local one would fail here.
    EXPECT_NEAR(ball.localPosition().x, 2 - fall, 1e-2); // the parent's x axis points up
}

TEST_F(Physics, RemovedAndInactiveCollidersLeaveTheWorld) {
    t.load(kRayScene);
    t.object("crate").remove();
    t.object("coin").setActive(false);
    t.step();
    // With the crate removed and the coin inactive, the ray passes both places and reaches the
    // ground.
    const auto hits = castDown({0, 20});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].tag(), "Ground");
    t.object("coin").setActive(true);
    // The coin is found again straight away, with no step between switching it on and casting the
    // ray. The removed crate stays gone, which leaves two hits.
    EXPECT_EQ(castDown({0, 20}).size(), 2u);
}

} // namespace
} // namespace toad
