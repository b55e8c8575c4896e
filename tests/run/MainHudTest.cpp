/*
 * Runs the run scene's real HUD parts around a toad without a body and checks what the player
 * would see. Tests act through buttons, the key or direct calls to the controller, then read
 * labels, visibility, colours and sent events. Play starts the run, and the last hit fires the
 * onDeath list, which refreshes the best score, opens the death screen and logs the death. Hits
 * within a second of the start or of each other do not count, so tests let 1.1 seconds pass first.
 * Many labels and controls change only on the next frame, hence the single steps before the
 * checks.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/Levels.h"
#include "run/DeathUi.h"
#include "run/Score.h"
#include "run/UIManager.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// The run scene's HUD part around a toad that stands still: the toad is wired the way the run
// scene wires it, but has no body, so nothing moves unless a test moves it.
constexpr const char* kHudScene =
    R"({"include": ["parts/MainHud.json", "parts/MainHints.json", "parts/MainLanguage.json"], "objects": [
  {"id": "sceneCam", "components": [{"type": "VirtualCamera"}]},
  {"id": "gameCam", "active": false, "components": [{"type": "VirtualCamera"}]},
  {"id": "toad", "tag": "Player", "components": [
    {"type": "CoinCollector", "fields": {"coins": 60, "indicators": ["@coinsLabel"]}},
    {"type": "Score", "fields": {"target": "@toad", "scoreText": "@scoreLabel", "distanceText": "@distanceLabel",
      "addScoreExample": "@awardRowTemplate", "scoreBodyExample": "@flyingNumberTemplate", "scoreDed": "@awardTable"}},
    {"type": "Levels", "fields": {"hpVals": [0, 100, 250, 500], "sl": "@levelGauge", "hpOld": "@hpOldLabel",
      "hpCur": "@hpCurLabel", "hpNext": "@hpNextLabel", "lvlOld": "@lvlOldLabel", "lvlNext": "@lvlNextLabel",
      "feedText": "@feedLabel"}},
    {"type": "FirebaseLogger"},
    {"type": "RunReplays"},
    {"type": "ZhabaController", "fields": {"hpMax": 2, "sceneCam": "@sceneCam", "gameCam": "@gameCam",
      "UIM": "@hud", "DUI": "@deathScreen", "playControl": "@PlayButton/Button",
      "onPlay": [{"target": "@deathScreen", "op": "SetActive", "arg": false}],
      "onDeath": [{"target": "@toad", "component": "Score", "op": "RefreshHighScore"},
                  {"target": "@hud", "component": "UIManager", "op": "ToDeath"},
                  {"target": "@toad", "component": "FirebaseLogger", "op": "Death"}]}}]}]})";

class MainHudTest : public ::testing::Test {
  protected:
    MainHudTest() {
        // The scene is loaded under the name "Main", the same name that the restart test expects
        // to find after the reload.
        t.load(kHudScene, "Main");
        t.step();
    }
    void tap(const char* button) { t.component<Button>(button).tap(); }
    // Takes the parents into account, so a part inside a hidden screen counts as hidden even when
    // it is active itself.
    bool shown(const char* id) { return t.object(id).activeInHierarchy(); }
    std::string text(const char* id) { return t.component<Label>(id).text; }
    ZhabaController& toad() { return t.component<ZhabaController>("toad"); }
    TestEngine t;
};

TEST_F(MainHudTest, PlayLeavesTheMenuForTheGameScreen) {
    EXPECT_TRUE(shown("menu"));
    EXPECT_FALSE(shown("gameHud"));
    EXPECT_EQ(text("routeLabel"), "Your current route: Da -> Lork (142 m.)");

    tap("PlayButton");
    EXPECT_TRUE(toad().isPlaying);
    EXPECT_TRUE(shown("gameHud"));
    EXPECT_EQ(t.analytics().named("start_play").size(), 1u);
    // Three lives: the hearts of the toad's hpLeft + 1 show.
    for (int i = 0; i < UIManager::kHeartSlots; ++i) {
        EXPECT_EQ(t.object("heart" + std::to_string(i)).activeSelf(), i < 3) << i;
    }
    // Half a second is enough for the clip to finish. Right after the tap the menu may still be on
    // its way out.
    t.stepSeconds(0.5f);
    EXPECT_FALSE(shown("menu")); // the transition clip has put it away
}

TEST_F(MainHudTest, HoldingTheButtonBeforeTheFirstStartPressesPlayAndLaterOnlyContinues) {
    // The key is never released in this test, so it is still held when the run is paused further
    // down.
    t.keyDown("Space");
    t.step();
    EXPECT_TRUE(toad().isPlaying);
    EXPECT_EQ(toad().hpLeft, 2) << "every life, as the play control gives";
    EXPECT_TRUE(shown("gameHud"));
    EXPECT_EQ(t.analytics().named("start_play").size(), 1u);
    for (int i = 0; i < UIManager::kHeartSlots; ++i) {
        EXPECT_EQ(t.object("heart" + std::to_string(i)).activeSelf(), i < 3) << i;
    }

    t.stepSeconds(1.1f);
    // Takes hpLeft from 2 to 1. The pause that follows lasts until the next step, where the held
    // key starts the ride again.
    toad().Death("ded");
    toad().SetIsPlay(false);
    t.step();
    EXPECT_TRUE(toad().isPlaying) << "the held button resumes the paused run";
    EXPECT_EQ(toad().hpLeft, 1) << "resuming restores no life";
    EXPECT_EQ(t.analytics().named("start_play").size(), 1u) << "nor starts a new run";
}

TEST_F(MainHudTest, TheHeldButtonCannotPressAHiddenPlayControl) {
    // Play sits in the menu, so hiding the menu hides the control while the key stays usable.
    t.object("menu").setActive(false);
    t.keyDown("Space");
    t.step(3);
    EXPECT_FALSE(toad().isPlaying);
    EXPECT_TRUE(t.analytics().named("start_play").empty());
}

TEST_F(MainHudTest, ActionButtonHoldsTheToadsInput) {
    tap("PlayButton");
    auto& action = t.component<Button>("ActionButton");
    // Press and release are called apart, because a tap would end before the held state could be
    // read.
    action.press();
    EXPECT_TRUE(toad().inputA);
    action.release();
    EXPECT_FALSE(toad().inputA);
}

TEST_F(MainHudTest, FeedButtonFeedsTheToadOnce) {
    EXPECT_EQ(text("feedLabel"), "Feed toad");
    tap("FeedButton");
    // The second tap must change nothing: hp stays at 100, the amount of one feeding and the
    // threshold of level 1.
    tap("FeedButton");
    // The wait is six hours. Moving the clock on by a sixtieth of a second leaves just under that,
    // and the label drops the fraction and shows 5:59:59.
    t.clock().advanceTicks(DateTime::kTicksPerSecond / 60); // the frame after feeding
    t.step();
    auto& levels = t.component<Levels>("toad");
    EXPECT_EQ(levels.hp, 100);
    EXPECT_EQ(text("lvlOldLabel"), "1");
    EXPECT_EQ(text("feedLabel"), "5:59:59");
}

TEST_F(MainHudTest, DeathScreenSellsGrantsAndUsesSecondLives) {
    tap("PlayButton");
    // hpLeft goes 2, 1, 0, -1, and the last hit opens the screen. The first two send no death
    // event, so exactly one is counted below.
    for (int hit = 0; hit < 3; ++hit) { // three lives
        t.stepSeconds(1.1f);
        toad().Death("ded");
    }
    EXPECT_TRUE(shown("deathScreen"));
    EXPECT_EQ(t.analytics().named("death").size(), 1u);
    t.step();
    EXPECT_EQ(text("buyLifeLabel"), "Buy\n(50 coins)");
    EXPECT_EQ(text("useLifeLabel"), "Use\n(0 left)");
    auto& use = t.component<Button>("UseLifeButton");
    EXPECT_FALSE(use.interactable) << "no second life to use";
    // The grey of a control that cannot be used: 0x6b is 107 of 255 in each channel, with full
    // opacity.
    EXPECT_EQ(t.component<Image>("UseLifeButton").color,
              (Color{0x6b / 255.0f, 0x6b / 255.0f, 0x6b / 255.0f, 1}));
    // A tap on a control that is not interactable does nothing, so the screen stays open.
    tap("UseLifeButton");
    EXPECT_TRUE(shown("deathScreen"));

    // One life is bought with 50 of the 60 coins and the other is granted, which makes two.
    tap("BuyLifeButton");
    tap("FreeLifeButton");
    EXPECT_EQ(toad().secondLifes, 2);
    t.step();
    EXPECT_TRUE(use.interactable);
    EXPECT_EQ(text("useLifeLabel"), "Use\n(2 left)");
    // Spends one of the two lives and takes the toad back into the ride.
    tap("UseLifeButton");
    EXPECT_EQ(toad().secondLifes, 1);
    EXPECT_TRUE(toad().isPlaying);
    EXPECT_FALSE(shown("deathScreen")); // onPlay put it away
}

// The texts the run builds in code read in the stored language, like the localized labels.
TEST_F(MainHudTest, ARussianPlayerReadsTheRunsOwnTextsInRussian) {
    // The fixture has already loaded the scene in the default language, so the language is stored
    // first and the scene loaded again.
    t.settings().setInt("Language", 1);
    t.load(kHudScene, "Main");
    t.step();
    tap("PlayButton");
    Score& score = t.component<Score>("toad");
    score.AddScore(2, "jump");
    score.AddScore(10, "double flip");
    // A comment with no translation appears in the table exactly as it was given.
    score.AddScore(7, "a comment the game does not know");
    t.step();
    std::vector<std::string> rows;
    for (const ObjectRef& row : score.aaaa) {
        rows.push_back(row->getComponentInChildren<Label>(true)->text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"+ 2 (прыжок)", "+ 10 (двойное сальто)",
                                              "+ 7 (a comment the game does not know)"}));
    EXPECT_EQ(text("distanceLabel"), "дистанция: 0 / 142");

    // With no spare life left, the next hit is the last one and opens the death screen without the
    // two hits before it.
    toad().hpLeft = 0;
    t.stepSeconds(1.1f);
    toad().Death("ded");
    t.step();
    EXPECT_EQ(text("buyLifeLabel"), "Купить\n(50 монет)");
    EXPECT_EQ(text("useLifeLabel"), "Взять\n(0 в запасе)");
}

TEST_F(MainHudTest, TheFreeLifeIsGrantedOnceAndBuyGreysOutWhenTheBalanceIsShort) {
    tap("PlayButton");
    toad().hpLeft = 0;
    t.stepSeconds(1.1f);
    toad().Death("ded");
    t.step();
    ASSERT_TRUE(shown("deathScreen"));
    auto& buy = t.component<Button>("BuyLifeButton");
    EXPECT_TRUE(buy.interactable) << "60 coins pay for a life of 50";

    tap("FreeLifeButton");
    EXPECT_FALSE(shown("FreeLifeButton")) << "one granted life per death screen";
    // Tapping the hidden control must grant nothing, so the count stays at one.
    tap("FreeLifeButton");
    EXPECT_EQ(toad().secondLifes, 1);

    // Pays 50 of the 60 coins. The 10 left are below the price, so the control greys out on the
    // next step and the second tap takes neither coins nor adds a life.
    tap("BuyLifeButton");
    EXPECT_EQ(toad().secondLifes, 2);
    t.step();
    EXPECT_FALSE(buy.interactable) << "10 coins left";
    EXPECT_EQ(t.component<Image>("BuyLifeButton").color,
              (Color{0x6b / 255.0f, 0x6b / 255.0f, 0x6b / 255.0f, 1}));
    EXPECT_EQ(text("buyLifeLabel"), "Buy\n(50 coins)") << "the price it needs stays in view";
    tap("BuyLifeButton");
    EXPECT_EQ(toad().secondLifes, 2);
    EXPECT_EQ(t.component<CoinCollector>("toad").coins, 10);

    // 10 + 40 = 50, exactly the price, so a balance equal to the price is enough.
    t.component<CoinCollector>("toad").AddCoins(40);
    t.step();
    EXPECT_TRUE(buy.interactable) << "the control comes back with the coins";
}

TEST_F(MainHudTest, TheLivesCounterShowsTheLivesLeftWhileTheHeartRowHides) {
    tap("PlayButton");
    t.step();
    // The counter includes the life being ridden, so it shows hpLeft + 1: 3 at the start, 2 after
    // a hit and 0 once hpLeft is -1.
    EXPECT_EQ(text("livesLabel"), "3");
    t.stepSeconds(1.1f);
    toad().Death("ded");
    t.stepSeconds(5); // past the heart row's four seconds
    EXPECT_FALSE(shown("heart0"));
    EXPECT_TRUE(shown("livesLabel"));
    EXPECT_EQ(text("livesLabel"), "2");
    // The five seconds above have already spaced the first of these hits from the one before, so
    // here the wait comes after each hit.
    for (int hit = 0; hit < 2; ++hit) {
        toad().Death("ded");
        t.stepSeconds(1.1f);
    }
    EXPECT_EQ(text("livesLabel"), "0") << "out of lives";
}

TEST_F(MainHudTest, TheDeathScreenBarNumbersTheBestAndThisRun) {
    t.settings().setInt("HighDist", 80);
    tap("PlayButton");
    auto& score = t.component<Score>("toad");
    // The toad has no body, so it stays where it is put and the distance cannot change before the
    // hit.
    t.object("toad").setPosition({t.object("toad").position().x + 500, 0, 0});
    // Read from the score and not written as a number, so the test does not depend on how
    // positions turn into distance. The check that it is above zero keeps the comparison below
    // from passing on an empty run.
    const int ridden = score.GetDist();
    ASSERT_GT(ridden, 0);
    toad().hpLeft = 0;
    t.stepSeconds(1.1f);
    toad().Death("ded");
    ASSERT_TRUE(shown("deathScreen"));
    EXPECT_EQ(text("bestNumber"), "80");
    EXPECT_EQ(text("runNumber"), std::to_string(ridden));
}

// Each award leaves two traces: a row that stays in the table, in the order of the calls, and a
// number that flies off and is removed.
TEST_F(MainHudTest, AwardsFillTheTableAndTheirFlyingNumbersGoAway) {
    auto& score = t.component<Score>("toad");
    score.AddScore(2, "jump");
    score.AddScore(10, "double flip");
    const Object& table = t.object("awardTable");
    ASSERT_EQ(table.children().size(), 2u);
    EXPECT_EQ(table.children()[1]->getComponent<Label>()->text, "+ 10 (double flip)");
    // Flying numbers are roots of the scene, not children of the HUD, so they are counted by name
    // among the roots.
    auto flying = [&] {
        int n = 0;
        for (Object* root : t.scene().roots()) {
            n += root->name() == "Flying Number";
        }
        return n;
    };
    EXPECT_EQ(flying(), 2);
    // Two seconds are longer than a flying number lives, so none may be left over in the scene.
    t.stepSeconds(2);
    EXPECT_EQ(flying(), 0);
}

TEST_F(MainHudTest, RestartLoadsTheRunSceneAgain) {
    // Opens the death screen directly, since the restart button is needed but a ride is not.
    t.component<UIManager>("hud").ToDeath();
    // Kept only to compare addresses. The scene it points to may be gone after the reload, so it
    // must not be dereferenced.
    const Scene* before = &t.scene();
    tap("RestartButton");
    // The tap asks for the reload, and the step gives the engine a frame to put the new scene in
    // place.
    t.step();
    EXPECT_NE(&t.scene(), before);
    EXPECT_EQ(t.scene().name(), "Main");
}

} // namespace
} // namespace toad
