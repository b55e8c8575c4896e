// The run's lifecycle: starting, hits and their one-second window, lives and the heart row, the
// last life, the death screen's bar and second lives.

#include "platform/render/VirtualCamera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "progression/Levels.h"
#include "run/DeathUi.h"
#include "run/UIManager.h"
#include "state/CoinCollector.h"
#include "tests/run/ToadScene.h"
#include "tests/support/Counter.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;
using testing::Toad;
using testing::ToadScene;

// The toad with the HUD's heart row, the death screen, both cameras and counters on its events.
std::string lifecycleScene(const std::string& controller = "") {
    // The hearts are created inactive, so a heart counted as shown later must have been switched
    // on during the test. Each object's text ends in a comma because the hud object follows it,
    // while the reference list puts its separator before each item but the first, as JSON allows
    // no trailing comma.
    std::string hearts, heartRefs;
    for (int i = 0; i < UIManager::kHeartSlots; ++i) {
        hearts += R"({"id": "heart)" + std::to_string(i) + R"(", "active": false},)";
        heartRefs += (i ? ", " : "") + std::string("\"@heart") + std::to_string(i) + "\"";
    }
    const std::string objects = hearts + R"(
      {"id": "hud", "components": [{"type": "UIManager", "fields": {"hearts": [)" +
                                heartRefs + R"(]}}]},
      {"id": "played", "components": [{"type": "Counter"}]},
      {"id": "died", "components": [{"type": "Counter"}]},
      {"id": "hit", "components": [{"type": "Counter"}]},
      {"id": "sceneCam", "components": [{"type": "VirtualCamera"}]},
      {"id": "gameCam", "active": false, "components": [{"type": "VirtualCamera"}]},
      {"id": "buyText", "components": [{"type": "Label"}]},
      {"id": "useText", "components": [{"type": "Label"}]},
      {"id": "deathScreen", "active": false, "components": [{"type": "DeathUi", "fields": {"lnVals": [0, 0],
        "lines": ["@markBest", "@markRun"], "ZH": "@toad", "textBSL": "@buyText", "textUseSL": "@useText"}}],
       "children": [{"id": "markBest"}, {"id": "markRun"}]},)";
    // hpMax and hpMaxToad add up to the three lives a run starts with. onDeath both counts and
    // switches the death screen on, so tests that read the screen after a death depend on this
    // wiring.
    std::string fields =
        R"("UIM": "@hud", "DUI": "@deathScreen", "sceneCam": "@sceneCam", "gameCam": "@gameCam",
        "hpMax": 2, "hpMaxToad": 1,
        "onPlay": [{"target": "@played", "component": "Counter", "op": "Count"}],
        "onDeath": [{"target": "@died", "component": "Counter", "op": "Count"},
                    {"target": "@deathScreen", "op": "SetActive", "arg": true}],
        "on_hit": [{"target": "@hit", "component": "Counter", "op": "Count"}])";
    // The extra text is pasted into the controller's JSON, so it must be one or more key and value
    // pairs without a comma at either end.
    if (!controller.empty()) {
        fields += ", " + controller;
    }
    return ToadScene()
        .controller(fields)
        .objects(objects)
        .toadComponents(R"({"type": "FirebaseLogger"},
        {"type": "CoinCollector", "fields": {"storeCoins": true}},
        {"type": "Levels", "fields": {"hpVals": [0, 100, 250, 500]}},)")
        .json();
}

// One run scene in its own engine.
struct RunScene {
    // May be called again within a test: the engine stays, so stored settings carry over into the
    // new scene, and the toad handle is rebuilt because the old one was made from the previous
    // scene.
    void load(const std::string& controller = "") {
        t.load(lifecycleScene(controller));
        t.step();
        toad = std::make_unique<Toad>(t);
    }
    int count(const char* id) { return t.component<Counter>(id).count; }
    UIManager& hud() { return t.component<UIManager>("hud"); }
    int heartsShown() {
        int shown = 0;
        for (int i = 0; i < UIManager::kHeartSlots; ++i) {
            shown += t.object("heart" + std::to_string(i)).activeSelf();
        }
        return shown;
    }
    // Plays on until the last hit is more than a second behind, then hits the toad.
    void hitAfterTheWindow(const std::string& reason = "ded") {
        // A tenth of a second over the window keeps the hit clear of the boundary. The frames in
        // between really run, so a held button or a riding toad acts during the wait.
        t.stepSeconds(1.1f);
        toad->zh.Death(reason);
    }

    TestEngine t;
    std::unique_ptr<Toad> toad;
};

// The scene is a base of the fixture, so each test gets its own engine and settings and can use t,
// toad and load directly.
class RunLifecycle : public ::testing::Test, protected RunScene {};

TEST_F(RunLifecycle, ToGameStartsTheRunWithTheGameCameraAndEveryLife) {
    load();
    toad->zh.ToGame();

    EXPECT_TRUE(toad->zh.isPlaying);
    EXPECT_TRUE(t.logged("ToGame"));
    EXPECT_FALSE(t.object("sceneCam").activeSelf());
    EXPECT_TRUE(t.object("gameCam").activeSelf());
    EXPECT_EQ(toad->rb.velocity, Vec2(10, 0));
    // hpMax 2 plus hpMaxToad 1 gives 3. The heart row holds one more, 4, because the run goes on
    // at hpLeft 0 and takes a fourth hit to end.
    EXPECT_EQ(toad->zh.hpLeft, 3);
    EXPECT_EQ(hud().acitveHeart, 3);
    EXPECT_EQ(hud().maxHp, 4);
    EXPECT_EQ(heartsShown(), 4);
    EXPECT_EQ(count("played"), 1);
    ASSERT_EQ(t.analytics().named("start_play").size(), 1u);
}

TEST_F(RunLifecycle, EachAcceptedHitCostsAHeartAndTheLastOneEndsTheRun) {
    load();
    toad->zh.ToGame();
    toad->score.score = 40;
    // Speed is raised before each hit so that the drop back to 10 can be seen. The loop takes
    // hpLeft from 3 down to 0, and the toad still rides at 0.
    for (int hp = 2; hp >= 0; --hp) {
        toad->zh.curSpeed = 25;
        hitAfterTheWindow();
        EXPECT_EQ(toad->zh.hpLeft, hp);
        EXPECT_EQ(hud().acitveHeart, hp);
        EXPECT_FLOAT_EQ(toad->zh.curSpeed, 10) << "a hit drops to the lowest speed";
        EXPECT_TRUE(toad->zh.isPlaying);
    }
    EXPECT_EQ(count("hit"), 3);
    EXPECT_EQ(count("died"), 0);

    // With hpLeft at 0 the next accepted hit fires onDeath and not on_hit, so the hit counter
    // stays at 3.
    hitAfterTheWindow();
    EXPECT_FALSE(toad->zh.isPlaying);
    EXPECT_TRUE(toad->zh.stopPlay);
    EXPECT_EQ(count("hit"), 3);
    EXPECT_EQ(count("died"), 1);
    EXPECT_EQ(t.component<Levels>("toad").hp, 40) << "the run's points become experience";

    // Both ways of starting are tried on the ended run. The unchanged play counter shows that
    // onPlay did not fire either.
    toad->zh.ToGame();
    t.keyDown("Space");
    t.step();
    EXPECT_FALSE(toad->zh.isPlaying) << "neither the play control nor the button restarts a finished run";
    EXPECT_EQ(count("played"), 1);
}

// Experience comes from every run's end, an arrival as much as a last life lost, and a run
// continued with a second life adds only what it scored since it last ended.
TEST_F(RunLifecycle, EveryEndOfARunAddsWhatItScoredSinceItLastEnded) {
    struct Case {
        const char* name;
        bool diesFirst; // the last life is lost at 40 points, and a second life continues
        bool arrives;   // the run then reaches the city at 70 points, or dies again there
    };
    const Case cases[] = {
        {"an arrival", false, true},
        {"a death, a second life, then the arrival", true, true},
        {"a death, a second life, then a death again", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        toad->zh.ToGame();
        Levels& levels = t.component<Levels>("toad");
        // The cases share one engine and its settings, so the expectations are relative to
        // whatever experience the load starts with.
        const int before = levels.hp;
        if (c.diesFirst) {
            toad->score.score = 40;
            // With no lives left the single hit below is the last one, which saves playing through
            // the earlier three.
            toad->zh.hpLeft = 0;
            hitAfterTheWindow();
            EXPECT_EQ(levels.hp, before + 40);
            t.component<DeathUi>("deathScreen").FreeLife();
            t.component<DeathUi>("deathScreen").UseSeconLife();
        }
        // The score is the run's total, not an addition. A death at 40 has already added 40, so
        // the end at 70 adds only 30, and the sum is before + 70 in each case rather than before +
        // 110.
        toad->score.score = 70;
        if (c.arrives) {
            toad->zh.ArriveToCity();
        } else {
            hitAfterTheWindow();
        }
        EXPECT_EQ(levels.hp, before + 70);
        EXPECT_EQ(t.settings().getInt("hp"), before + 70);
    }
}

TEST_F(RunLifecycle, HitsWithinASecondOfTheLastAcceptedOneAreDropped) {
    load();
    toad->zh.ToGame();
    t.stepSeconds(0.5f);
    toad->zh.Death();
    EXPECT_EQ(toad->zh.hpLeft, 3) << "the first second of play is protected";
    EXPECT_TRUE(t.logged("death")) << "a dropped call is still logged";

    // In seconds since the start: the hit at 1.6 is accepted but costs nothing, the one at 2.1
    // falls into the window opened at 1.6, and the one at 2.7 counts, 1.1 after 1.6. If the
    // dropped hit at 2.1 had opened a window as well, 2.7 would still lie inside it.
    toad->zh.SetToGod();
    hitAfterTheWindow();
    EXPECT_EQ(toad->zh.hpLeft, 3);
    toad->zh.SetToGod(false);
    t.stepSeconds(0.5f);
    toad->zh.Death();
    EXPECT_EQ(toad->zh.hpLeft, 3) << "a hit while invulnerable still opens a new window";
    t.stepSeconds(0.6f);
    toad->zh.Death();
    EXPECT_EQ(toad->zh.hpLeft, 2);
}

// The reason text decides: with ignoreHead set, "head" costs nothing, while "cactus" costs a life
// as usual. Passing "Instant" to Death takes just one life, from 2 to 1, unlike a call to
// InstantDeath.
TEST_F(RunLifecycle, IgnoringTheHeadSparesOnlyHeadLandings) {
    load(R"("ignoreHead": true)");
    toad->zh.ToGame();
    hitAfterTheWindow("head");
    EXPECT_EQ(toad->zh.hpLeft, 3);
    hitAfterTheWindow("cactus");
    EXPECT_EQ(toad->zh.hpLeft, 2);
    hitAfterTheWindow("Instant");
    EXPECT_EQ(toad->zh.hpLeft, 1);
}

// InstantDeath uses up the lives even while the toad is invulnerable, from 3 straight to 0, but
// does not end the run. The next hit does, once the window has passed and invulnerability is off.
TEST_F(RunLifecycle, InstantDeathWhileInvulnerableLeavesTheToadOnItsLastLife) {
    load();
    toad->zh.ToGame();
    t.stepSeconds(1.1f);
    toad->zh.SetToGod();
    toad->zh.InstantDeath();
    EXPECT_EQ(toad->zh.hpLeft, 0);
    EXPECT_TRUE(toad->zh.isPlaying);
    toad->zh.SetToGod(false);
    hitAfterTheWindow();
    EXPECT_TRUE(toad->zh.stopPlay);
}

// This way in fires onPlay but skips other things ToGame does: hpLeft stays at 0, and no
// start_play event is sent.
TEST_F(RunLifecycle, HoldingTheButtonBeforeTheStartPlaysWithoutRestoringLives) {
    load();
    t.keyDown("Space");
    t.step();
    EXPECT_TRUE(toad->zh.isPlaying);
    EXPECT_EQ(toad->zh.hpLeft, 0);
    EXPECT_EQ(count("played"), 1);
    EXPECT_TRUE(t.analytics().named("start_play").empty());

    // The key is released before the scene is loaded again, so that the on-screen button alone can
    // account for the second start.
    t.keyUp("Space");
    load();
    toad->zh.InputAOn();
    t.step();
    EXPECT_TRUE(toad->zh.isPlaying) << "the on-screen button does the same";
}

// A character's talk holds the toad: the held button rides on after a pause, but not through a
// talk, which only its end lets go of.
TEST_F(RunLifecycle, TheHeldButtonResumesAPauseButNotATalk) {
    load();
    toad->zh.ToGame();
    t.step();
    toad->zh.SetIsPlay(false);
    t.keyDown("Space");
    t.step();
    EXPECT_TRUE(toad->zh.isPlaying) << "a pause ends with the held button";

    // Space is still held here, and 30 frames give it ample chance to resume the ride. Swapping it
    // for the on-screen button then tests that input on its own while the talk goes on.
    toad->zh.StartDialog();
    t.step(30);
    EXPECT_FALSE(toad->zh.isPlaying) << "the held button rode off in the middle of a talk";
    t.keyUp("Space");
    toad->zh.InputAOn();
    t.step();
    EXPECT_FALSE(toad->zh.isPlaying) << "nor does the on-screen button";
    toad->zh.EndDialog();
    t.step();
    EXPECT_TRUE(toad->zh.isPlaying);
    // The button is let go and pressed again around a plain pause, to show that the talk left no
    // lasting hold on the toad.
    toad->zh.InputAOff();
    toad->zh.SetIsPlay(false);
    toad->zh.InputAOn();
    t.step();
    EXPECT_TRUE(toad->zh.isPlaying) << "after the talk the held button resumes a pause again";
}

TEST_F(RunLifecycle, AddedLivesStopAtFourteen) {
    load(R"("hpLeft": 13)");
    // The HUD is matched to 13 lives by hand, since ToGame is not called; maxHp is one above the
    // lives, as at a normal start. The first AddLife moves lives and row up by one, and the second
    // meets the cap and must leave the row alone too.
    hud().maxHp = 14;
    hud().acitveHeart = 13;
    toad->zh.AddLife();
    toad->zh.AddLife();
    EXPECT_EQ(toad->zh.hpLeft, 14);
    EXPECT_EQ(hud().acitveHeart, 14);
    EXPECT_EQ(hud().maxHp, 15);
}

TEST(RunLifecycleCases, TheDeathScreensBarComparesTheRunWithTheBestDistance) {
    struct Case {
        int best;
        float run;
        float bestMarker, runMarker;
    };
    // The markers run from -225 to 225, with the longer distance at the right end. For a best of
    // 120 and a run of 80 the run's marker is at -225 + 450 * 80 / 120 = 75; for 50 against 100
    // the best one is at -225 + 450 * 0.5 = 0.
    const Case cases[] = {
        {120, 80, 225, 75}, {50, 100, 0, 225}, {0, 0, 225, 225}, // nothing ridden yet: both at the right end
    };
    for (const Case& c : cases) {
        RunScene r;
        r.t.settings().setInt("HighDist", c.best);
        r.load();
        // Setting lastDeath lets the hit through without waiting out the window, and a start point
        // moved back by the wanted distance stands in for riding it. The toad has no lives yet, so
        // this one hit ends the run.
        r.toad->zh.lastDeath = 5;
        r.toad->score.startPos = {-c.run, 0, 0};
        r.toad->zh.Death();
        ASSERT_TRUE(r.toad->zh.stopPlay);
        r.t.step();
        EXPECT_NEAR(r.t.object("markBest").localPosition().x, c.bestMarker, 1e-3) << c.best << " " << c.run;
        EXPECT_NEAR(r.t.object("markRun").localPosition().x, c.runMarker, 1e-3) << c.best << " " << c.run;
    }
}

TEST(RunLifecycleCases, SecondLivesAreBoughtGrantedStoredAndUsed) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 50 coins, so 49 is one short. A refused purchase leaves the coins as they were
    // and does not write SL at all.
    for (const Case& c : {Case{50, true}, Case{49, false}}) {
        RunScene r;
        r.t.settings().setInt("Coins_0", c.coins);
        r.load();
        r.t.component<DeathUi>("deathScreen").BuyLife();
        EXPECT_EQ(r.toad->zh.secondLifes, c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(r.t.component<CoinCollector>("toad").coins, c.bought ? 0 : c.coins);
        EXPECT_EQ(r.t.settings().has("SL"), c.bought);
        EXPECT_EQ(r.t.component<Label>("buyText").text, "Buy\n(50 coins)");
        EXPECT_EQ(r.t.component<Label>("useText").text,
                  std::string("Use\n(") + (c.bought ? "1" : "0") + " left)");
    }
}

TEST_F(RunLifecycle, ASecondLifeContinuesTheFinishedRunAndIsKeptForTheNextScene) {
    load();
    toad->zh.ToGame();
    toad->zh.hpLeft = 0;
    hitAfterTheWindow();
    ASSERT_TRUE(toad->zh.stopPlay);
    // This reference belongs to the present scene and must not be used after the load at the end
    // of the test.
    DeathUi& screen = t.component<DeathUi>("deathScreen");
    screen.UseSeconLife();
    EXPECT_FALSE(toad->zh.isPlaying) << "no second life yet";

    screen.FreeLife();
    screen.FreeLife();
    EXPECT_EQ(t.settings().getInt("SL"), 2);
    screen.UseSeconLife();
    // A continued run keeps stopPlay set while isPlaying is true, so stopPlay alone does not tell
    // whether the toad is riding. onPlay fires a second time.
    EXPECT_TRUE(toad->zh.isPlaying);
    EXPECT_TRUE(toad->zh.stopPlay);
    EXPECT_EQ(toad->zh.secondLifes, 1);
    EXPECT_EQ(t.settings().getInt("SL"), 1);
    EXPECT_EQ(count("played"), 2);

    // The same engine loads again, so the SL value of 1 left by the use above meets a scene that
    // asks for 7.
    load(R"("secondLifes": 7)");
    EXPECT_EQ(toad->zh.secondLifes, 1) << "the stored count wins over the scene's";
}

} // namespace
} // namespace toad
