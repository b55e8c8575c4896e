// Pickups along the run: coins paying into the wallet that touched them, random visibility of
// pickups and their variants, hearts and mega coins by the toad's chances, and jump pads.

#include "platform/core/Scene.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/ui/Button.h"
#include "run/Coin.h"
#include "run/RandomActivator.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

constexpr float kPhysicsFrame = 0.02f; // one physics step per frame

// A wallet holder that moves only where the test puts it.
std::string walletHolder(const std::string& id, const std::string& tag, int coinMult, float x) {
    // The id and tag are pasted in without escaping, so they must be plain text. The position is
    // written with six decimals, such as -20.000000, which is still valid JSON. No comma follows
    // the object; callers add one.
    return R"({"id": ")" + id + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [
        {"type": "RigidBody2D", "fields": {"bodyType": 1}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}},
        {"type": "CoinCollector", "fields": {"coinMult": )" +
           std::to_string(coinMult) + "}}]}";
}

// The toad starts 20 units from the coin at the origin, and their circles meet at a distance of 2,
// so nothing is collected on load. Extra objects are inserted right before the counter, so any
// text passed here must end with a comma.
std::string coinScene(const std::string& extraObjects = "") {
    return R"({"objects": [)" + walletHolder("toad", "Player", 3, -20) + "," + extraObjects +
           R"({"id": "collected", "components": [{"type": "Counter"}]},
      {"id": "coin", "components": [
        {"type": "CircleCollider2D", "fields": {"radius": 1, "isTrigger": true}},
        {"type": "Coin", "fields": {"coins": 2,
           "onCollect": [{"target": "@collected", "component": "Counter", "op": "Count"}]}}]}]})";
}

// Each test calls load first, then moves bodies into the coin and reads the wallets and the
// Counter wired to onCollect. The coin is held as an ObjectRef so that a test can still ask about
// it after it has left the scene.
class Coins : public ::testing::Test {
  protected:
    void load(const std::string& extraObjects = "") {
        t.load(coinScene(extraObjects));
        coin.reset(&t.object("coin"));
    }
    // Places the object directly, at height 0, and runs one physics step so that the new overlap
    // is noticed before the caller checks anything.
    void moveTo(const std::string& id, float x) {
        t.object(id).setPosition({x, 0});
        t.step(1, kPhysicsFrame);
    }
    int wallet(const std::string& id) { return t.component<CoinCollector>(id).coins; }
    int collections() { return t.component<Counter>("collected").count; }

    TestEngine t;
    ObjectRef coin;
};

TEST_F(Coins, PaysOnceWithTheWalletsMultiplier) {
    load();
    moveTo("toad", 0);
    EXPECT_EQ(wallet("toad"), 6); // 2 coins times coinMult 3
    EXPECT_EQ(collections(), 1);
    // Leaving and coming back offers the coin a second contact. A coin that paid again would bring
    // the wallet to 12 and the count to 2.
    moveTo("toad", -20);
    moveTo("toad", 0);
    EXPECT_EQ(wallet("toad"), 6);
    EXPECT_EQ(collections(), 1);
}

TEST_F(Coins, TwoWalletsTouchingInOneStepArePaidOnce) {
    load(walletHolder("ally", "Untagged", 1, 20) + ",");
    // Both bodies are placed before the single step, so they meet the coin in the same step. Two
    // calls of moveTo would let the toad collect it alone first.
    t.object("toad").setPosition({0, 0});
    t.object("ally").setPosition({0.5f, 0});
    t.step(1, kPhysicsFrame);
    const bool toadPaid = wallet("toad") == 6; // 2 coins times its coinMult 3
    const bool allyPaid = wallet("ally") == 2;
    // Which wallet wins depends on the order of contacts, so the test leaves that open and asks
    // only that exactly one was paid. If both were paid, the two flags would be equal.
    EXPECT_NE(toadPaid, allyPaid);
    // The sum also catches a loser that received some other amount, which its flag alone would not
    // show.
    EXPECT_EQ(wallet("toad") + wallet("ally"), toadPaid ? 6 : 2);
    EXPECT_EQ(collections(), 1);
}

TEST_F(Coins, ABodyWithoutAWalletPassesThrough) {
    load(
        R"({"id": "stone", "position": [30, 0], "components": [{"type": "RigidBody2D", "fields": {"bodyType": 1}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}}]},)");
    // The stone has a body and a collider but no CoinCollector. Its contact must not use the coin
    // up, which the toad's later payment of 6 confirms.
    moveTo("stone", 0);
    EXPECT_FALSE(t.component<Coin>("coin").isCollected());
    moveTo("stone", 30);
    moveTo("toad", 0);
    EXPECT_EQ(wallet("toad"), 6);
}

TEST_F(Coins, FliesOffAndIsRemovedFiveSecondsAfterCollection) {
    load();
    moveTo("toad", 0);
    // The scene gives the coin no RigidBody2D, so finding one shows that collecting the coin added
    // it.
    const auto* body = coin->getComponent<RigidBody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gravityScale, Coin::kGravityScaleFlying);
    const float startY = coin->position().y;
    t.step(5, kPhysicsFrame);
    EXPECT_GT(coin->position().y, startY) << "the collect force throws it up";
    // With the five steps above, 4.9 seconds have passed since collection and the coin must still
    // exist. The next 0.2 seconds bring it to 5.1, past the limit, and the reference then tests
    // false.
    t.stepSeconds(4.8f, kPhysicsFrame);
    EXPECT_TRUE(coin);
    t.stepSeconds(0.2f, kPhysicsFrame);
    EXPECT_FALSE(coin);
}

// ---- Random visibility ---------------------------------------------------------------------------

std::string activatorScene(const std::string& chance, const std::string& toadFields = "{}") {
    // The chance is passed as text and goes into every template, so one call sets the odds for all
    // copies. The two placed objects have a fixed chance of 0 instead: if a draw were ever applied
    // to them they would vanish, which makes it visible in the test.
    return R"({"templates": [
        {"id": "single", "components": [{"type": "RandomActivator", "fields": {"chance": )" +
           chance + R"(}}]},
        {"id": "trio", "components": [{"type": "RandomActivator", "fields": {"chance": )" +
           chance + R"(, "variations": ["@v0", "@v1", "@v2"]}}],
         "children": [{"id": "v0"}, {"id": "v1"}, {"id": "v2"}]},
        {"id": "heart", "components": [{"type": "RandomActivator", "fields": {"chance": )" +
           chance + R"(, "variations": ["@heartShape"]}}, {"type": "Heart"}],
         "children": [{"id": "heartShape"}]},
        {"id": "megaCoin", "components": [{"type": "RandomActivator", "fields": {"chance": )" +
           chance + R"(, "variations": ["@megaCoinShape"]}}, {"type": "MegaCoin"}],
         "children": [{"id": "megaCoinShape"}]}],
      "objects": [
        {"id": "toad", "tag": "Player", "components": [{"type": "ZhabaController", "fields": )" +
           toadFields + R"(}]},
        {"id": "placedSingle", "components": [{"type": "RandomActivator", "fields": {"chance": 0}}]},
        {"id": "placedTrio", "components": [{"type": "RandomActivator", "fields": {"chance": 0,
           "variations": ["@p0", "@p1"]}}], "children": [{"id": "p0"}, {"id": "p1"}]}]})";
}

// The variants of a copy that are shown, by index.
std::vector<int> shownVariants(const Object& copy) {
    // Reads each child's own flag, so the result does not depend on whether the copy itself or
    // something above it is hidden. Indexes come out in child order.
    std::vector<int> shown;
    for (std::size_t i = 0; i < copy.children().size(); ++i) {
        if (copy.children()[i]->activeSelf()) {
            shown.push_back(static_cast<int>(i));
        }
    }
    return shown;
}

class Activators : public ::testing::Test {
  protected:
    void load(const std::string& chance, const std::string& toadFields = "{}") {
        t.load(activatorScene(chance, toadFields));
        t.stepSeconds(1.1f); // past the first second, when placed pickups keep their visibility
    }
    // The id must be one of the scene's templates, since the lookup is used without a check. Tests
    // read the visibility straight after this call without running a frame, so the draw has to be
    // finished by the time instantiate returns.
    Object& copy(const std::string& templateId) {
        return t.scene().instantiate(*t.scene().findTemplate(templateId));
    }
    TestEngine t;
};

TEST_F(Activators, PickupsPresentInTheFirstSecondKeepTheirPlacedVisibility) {
    // Loads the scene directly because the fixture's own load would run past the first second,
    // which is the period under test.
    t.load(activatorScene("0"));
    t.step();
    EXPECT_TRUE(t.object("placedSingle").activeSelf());
    EXPECT_TRUE(t.object("p0").activeSelf());
    EXPECT_TRUE(t.object("p1").activeSelf());
    // One frame and 0.9 seconds stay below the limit. Calling Refresh by hand shows that the
    // protection holds for an explicit request too, and not just for the draw at the start.
    t.stepSeconds(0.9f);
    t.component<RandomActivator>("placedSingle").Refresh();
    EXPECT_TRUE(t.object("placedSingle").activeSelf()) << "still within the first second";
}

TEST_F(Activators, ChanceDecidesWhetherTheObjectItselfShows) {
    load("0");
    // Chances of 0 and 1 leave nothing to luck, so the repeated copies can't fail at random; they
    // only make a wrong comparison at either end likely to show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(copy("single").activeSelf());
    }
    // The chance is changed on the template, not on a copy, so the copies made from here on carry
    // the new value.
    t.scene().findTemplate("single")->getComponent<RandomActivator>()->chance = 1;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(copy("single").activeSelf());
    }
}

TEST_F(Activators, AtMostOneVariantShowsAndEachCanBeTheOne) {
    struct Case {
        const char* chance;
        bool someShown, someHidden;
    };
    // A chance of 0 never shows a variant and 1 always shows one. Only 0.5 must produce both
    // outcomes over the run of copies.
    const Case cases[] = {{"0", false, true}, {"1", true, false}, {"0.5", true, true}};
    for (const Case& c : cases) {
        load(c.chance);
        std::vector<int> timesShown(3, 0);
        int noneShown = 0;
        // With an even draw at chance 0.5, each of the three variants is expected about 15 times
        // in 90 copies (90 times 0.5, divided by 3). Far fewer copies would let a variant stay
        // unseen by bad luck and fail the test.
        for (int i = 0; i < 90; ++i) {
            const std::vector<int> shown = shownVariants(copy("trio"));
            // Stops the test at once, because the next line counts only the first index and would
            // hide a second variant.
            ASSERT_LE(shown.size(), 1u) << "chance " << c.chance;
            shown.empty() ? ++noneShown : ++timesShown[shown[0]];
        }
        EXPECT_EQ(noneShown > 0, c.someHidden) << "chance " << c.chance;
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(timesShown[v] > 0, c.someShown) << "variant " << v << ", chance " << c.chance;
        }
    }
}

TEST_F(Activators, HeartsAndMegaCoinsShowByTheToadsChances) {
    struct Case {
        const char* pickup;
        const char* activatorChance;
        const char* toadFields;
        bool shown;
    };
    // In each row the activator's own chance and the toad's chance for the other pickup both point
    // to the opposite result. The expected one can therefore come only from the toad's field that
    // belongs to this pickup.
    const Case cases[] = {
        {"heart", "1", R"({"heartSpawnChance": 0, "megaCoinSpawnChance": 1})", false},
        {"heart", "0", R"({"heartSpawnChance": 1, "megaCoinSpawnChance": 0})", true},
        {"megaCoin", "1", R"({"heartSpawnChance": 1, "megaCoinSpawnChance": 0})", false},
        {"megaCoin", "0", R"({"heartSpawnChance": 0, "megaCoinSpawnChance": 1})", true},
    };
    for (const Case& c : cases) {
        load(c.activatorChance, c.toadFields);
        for (int i = 0; i < 20; ++i) {
            Object& pickup = copy(c.pickup);
            EXPECT_EQ(shownVariants(pickup).size(), c.shown ? 1u : 0u) << c.pickup << " " << c.toadFields;
            // The toad's value replaces the activator's chance itself, so the draw and any later
            // Refresh work from the same number.
            EXPECT_FLOAT_EQ(pickup.getComponent<RandomActivator>()->chance, c.shown ? 1.0f : 0.0f);
        }
    }
}

// ---- Jump pads -----------------------------------------------------------------------------------

TEST(JumpPads, PushAddsToTheHorizontalSpeedAndReplacesTheVerticalOne) {
    TestEngine t;
    // Without gravity the speed changes only through the pad. The toad's lowest point is at y 2
    // and the pad's top at 0.5, so at 20 units a second it arrives after about 0.075 seconds, well
    // inside the 0.2 seconds played.
    t.load(R"({"physics": {"gravity": [0, 0]}, "objects": [
      {"id": "toad", "name": "Toad", "tag": "Player", "position": [0, 3], "components": [
        {"type": "RigidBody2D", "fields": {"velocity": [7, -20]}},
        {"type": "CircleCollider2D", "fields": {"radius": 1}}]},
      {"id": "pad", "components": [
        {"type": "BoxCollider2D", "fields": {"size": [6, 1], "isTrigger": true}},
        {"type": "JumpPl", "fields": {"force": [5, 30]}},
        {"type": "Trigger", "fields": {"onEnter": [{"target": "@pad", "component": "JumpPl", "op": "Push"}]}}]}]})");
    t.stepSeconds(0.2f, kPhysicsFrame); // falls onto the pad and is thrown up
    const auto& body = t.component<RigidBody2D>("toad");
    // 7 plus 5 gives 12, while the vertical -20 is dropped in favour of 30. A second push during
    // the same contact would make this 17.
    EXPECT_NEAR(body.velocity.x, 12, 1e-3);
    EXPECT_NEAR(body.velocity.y, 30, 1e-3);
    EXPECT_GT(t.object("toad").position().y, 3) << "thrown once, on the way up now";
    EXPECT_TRUE(t.logged("Toad"));
}

// ---- The run scene's templates ------------------------------------------------------------------

// The pickup and hint parts of the run scene around a toad flying through a world without
// gravity, carrying the shared wind particles the way the run scene does.
constexpr const char* kPartsScene = R"({"physics": {"gravity": [0, 0]},
  "include": ["parts/MainPickups.json", "parts/MainHints.json"], "objects": [
    {"id": "toad", "tag": "Player", "layer": 3, "position": [-100, 0], "components": [
      {"type": "RigidBody2D", "fields": {"gravityScale": 6, "freezeRotation": true}},
      {"type": "CapsuleCollider2D", "fields": {"size": [6.4, 5.2], "offset": [0, 2.6]}},
      {"type": "CoinCollector", "fields": {"coinMult": 2}},
      {"type": "ZhabaController", "fields": {"isPlaying": true, "heartSpawnChance": 1, "megaCoinSpawnChance": 1,
        "minSpeed": 50, "maxSpeed": 110, "startMaxSpeed": 110, "maxXSpeed": 110}}],
     "children": [{"copy": "@windParticlesTemplate"}]},
    {"id": "toadBody", "tag": "ZhabkaBody"}]})";

class RunSceneTemplates : public ::testing::Test {
  protected:
    void SetUp() override {
        // The toad waits at x -100, away from where the tests place things, until the first second
        // is over. Pickups placed afterwards then draw their visibility by the toad's chances,
        // which are 1 in this scene.
        t.load(kPartsScene);
        t.stepSeconds(1.1f, kPhysicsFrame);
    }
    Object& place(const std::string& templateId, Vec3 at) {
        return t.scene().instantiate(*t.scene().findTemplate(templateId), at, Quat::identity());
    }
    // Moves the toad step by step along y = `height` from x0 to x1.
    void sweep(float x0, float x1, float height = 0) {
        // Both ends are included, and steps of one unit keep the toad from jumping over a pickup
        // between two frames. The position is set anew each frame, so the path follows the sweep
        // and not the toad's own running.
        for (float x = x0; x <= x1; x += 1) {
            t.object("toad").setPosition({x, height});
            t.step(1, kPhysicsFrame);
        }
    }
    ZhabaController& zh() { return t.component<ZhabaController>("toad"); }

    TestEngine t;
};

TEST_F(RunSceneTemplates, CoinRowsAndArcsPayEveryCoinOnce) {
    // Five coins of value 1 with the wallet's coinMult of 2 give 10.
    place("coinRowTemplate", {0, 0});
    sweep(-10, 40);
    EXPECT_EQ(t.component<CoinCollector>("toad").coins, 5 * 2);

    Object& arc = place("coinArcTemplate", {100, 0});
    ASSERT_EQ(arc.children().size(), 7u);
    for (Object* coin : arc.children()) {
        ASSERT_NE(coin->getComponent<Coin>(), nullptr);
        // The toad's capsule is centred 2.6 above its position, so the toad is put that much lower
        // to bring the capsule's centre onto the coin: for a coin at y 10 it stands at 7.4.
        t.object("toad").setPosition(coin->position() - Vec3{0, 2.6f});
        t.step(1, kPhysicsFrame);
    }
    // The total includes the row collected earlier, 10 plus 14. One coin missed or paid twice
    // would shift it by 2.
    EXPECT_EQ(t.component<CoinCollector>("toad").coins, (5 + 7) * 2);
}

TEST_F(RunSceneTemplates, AHeartGivesOneLifeAndGoes) {
    Object& spot = place("heartActivatorTemplate", {0, 0});
    // Without a visible heart the sweep would meet nothing, so the test ends here if the draw
    // failed.
    ASSERT_TRUE(spot.children()[0]->activeSelf()) << "the toad's chance 1 shows it";
    const int lives = zh().hpLeft;
    sweep(-10, 10);
    EXPECT_EQ(zh().hpLeft, lives + 1);
    // Only the child goes; the activator that held it stays in the scene, which is why `spot` can
    // still be read.
    EXPECT_TRUE(spot.children().empty()) << "the heart is taken away";
}

TEST_F(RunSceneTemplates, AMegaCoinPaysTen) {
    place("megaCoinActivatorTemplate", {0, 0});
    sweep(-10, 10);
    // The mega coin is worth 10 before the wallet's multiplier of 2 is applied.
    EXPECT_EQ(t.component<CoinCollector>("toad").coins, 10 * 2);
}

TEST_F(RunSceneTemplates, AJumpPadThrowsTheFlyingToadUp) {
    place("jumpPadTemplate", {0, 0});
    auto& body = t.component<RigidBody2D>("toad");
    t.object("toad").setPosition({-4, 0});
    // The pad follows the same rule as in the JumpPads test: 50 grows by 10 to 60 and -10 is
    // replaced by 80. With no gravity in this scene, the new speed lasts until the check.
    body.setVelocity({50, -10});
    t.stepSeconds(0.2f, kPhysicsFrame);
    EXPECT_NEAR(body.velocity.x, 60, 1e-2);
    EXPECT_NEAR(body.velocity.y, 80, 1e-2);
}

TEST_F(RunSceneTemplates, TheFirstUpdraftLightensTheToadAndShowsTheWindHint) {
    place("updraftTemplate", {0, 0});
    t.object("toad").setPosition({0, 20});
    t.step(3, kPhysicsFrame);
    // The scene starts the toad at a gravityScale of 6.
    EXPECT_FLOAT_EQ(t.component<RigidBody2D>("toad").gravityScale, 2);
    EXPECT_TRUE(zh().doCustomRotDir);
    EXPECT_TRUE(t.object("windHintPanel").activeInHierarchy());
    // The hint stops game time while it is open. Closing it has to work with time stopped and must
    // set the scale back to 1, or the run would stay frozen.
    EXPECT_EQ(t.engine().time().timeScale, 0);
    t.component<Button>("TutorialCloseButton").tap();
    EXPECT_EQ(t.engine().time().timeScale, 1);
    EXPECT_FALSE(t.object("windHintPanel").activeInHierarchy());

    // The particles are checked with a long jumpTime and a tilted body. The tilt goes on the
    // object tagged ZhabkaBody, not on the toad, and the frame must come after the hint is closed
    // so that time moves again.
    zh().jumpTime = 5;
    t.scene().findWithTag("ZhabkaBody")->setRotation(Quat::fromAngle(45));
    t.step(1, kPhysicsFrame);
    EXPECT_GT(t.scene().findWithTag("WindParticles")->getComponent<ParticleEmitter>()->rate, 0)
        << "the toad's own wind particles show the lift";
}

TEST_F(RunSceneTemplates, WaterAndLowGravityActOnTheToad) {
    place("waterSlowTemplate", {0, 0});
    place("moonGravityTemplate", {300, 0});
    // The water takes the speed from 90 down to 50, the toad's minSpeed here. The low-gravity zone
    // stands 300 units away so that each sweep meets only its own zone.
    zh().curSpeed = 90;
    sweep(-5, 5);
    EXPECT_FLOAT_EQ(zh().curSpeed, 50);
    sweep(295, 305);
    EXPECT_FLOAT_EQ(t.component<RigidBody2D>("toad").gravityScale, 1.5f);
}

// Coin groups are copies of the single coin; in the run scene they must arrive whole wherever
// the dunes carry them.
TEST(RunScene, EveryCoinGroupHasAllItsCoins) {
    TestEngine t;
    t.loadScene("Main");
    const std::pair<const char*, std::size_t> groups[] = {{"Coin Arc", 7}, {"Coin Row", 5}};
    std::vector<const Object*> all;
    // A lambda can't name itself, so it receives itself as an argument. The return type has to be
    // written out, since it could not be deduced while the body is still calling itself.
    const auto collect = [&all](const Object& root, const auto& self) -> void {
        all.push_back(&root);
        for (const Object* child : root.children()) {
            self(*child, self);
        }
    };
    // Templates hang under their own root and are not reached through the scene's roots, so both
    // trees are walked: a group can be broken in its template or in a placed copy.
    collect(t.scene().templateRoot(), collect);
    for (const Object* root : t.scene().roots()) {
        collect(*root, collect);
    }
    for (const Object* o : all) {
        // Names are compared exactly, and the path in the message tells which of several equally
        // named groups is incomplete.
        for (const auto& [name, coins] : groups) {
            if (o->name() == name) {
                EXPECT_EQ(o->children().size(), coins) << o->path();
            }
        }
    }
}

} // namespace
} // namespace toad
