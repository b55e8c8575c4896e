/*
 * Loads a small generated scene around the HUD component and checks its route text, heart row,
 * speed gauge and screen switches through the objects it refers to. Each test calls load(), which
 * also runs one frame, then calls the HUD or changes the toad and lets time pass. The heart tests
 * rest on two values: acitveHeart, the zero-based index of the last heart left, with -1 for none,
 * and lastHpActive, the seconds until the row hides. Settings outlive a reload within one test,
 * which the route test uses.
 */
#include "run/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "run/ZhabaController.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// Fifteen hearts, each with a "lost" default clip and an "HpAdd" clip, and the HUD around them. The
// toad stands still (inactive), so the speeds the HUD reads are the ones a test sets.
std::string hudScene(const std::string& hudFields = "") {
    std::string hearts, heartRefs;
    // Each heart object ends with a comma because the toad's object always follows in the scene
    // text. The references close their own array, so there the comma goes in front of all but the
    // first.
    for (int i = 0; i < UIManager::kHeartSlots; ++i) {
        const std::string id = "heart" + std::to_string(i);
        hearts +=
            R"({"id": ")" + id + R"(", "components": [{"type": "Animator", "fields": {"defaultClip": "lost",
            "clips": [{"name": "lost", "length": 0.5}, {"name": "HpAdd", "length": 0.5}]}}]},)";
        heartRefs += (i ? ", " : "") + std::string("\"@") + id + "\"";
    }
    // The extra fields are pasted straight after the hearts array, so a non-empty hudFields must
    // begin with a comma.
    return R"({"objects": [)" + hearts + R"(
      {"id": "toad", "active": false, "components": [{"type": "ZhabaController", "fields": {"minSpeed": 10, "maxSpeed": 30}}]},
      {"id": "death", "active": false},
      {"id": "idle"}, {"id": "select", "active": false},
      {"id": "route", "components": [{"type": "Label"}]},
      {"id": "red", "active": false, "components": [{"type": "Label"}]},
      {"id": "speed", "components": [{"type": "Gauge"}]},
      {"id": "hud", "components": [
        {"type": "Animator", "fields": {"clips": [{"name": "intoGame", "length": 1}]}},
        {"type": "UIManager", "fields": {"ZH": "@toad", "deathUI": "@death", "camIdle": "@idle",
          "camCharacterSelection": "@select", "route_text": "@route", "redText": "@red", "speedVis": "@speed",
          "hearts": [)" +
           heartRefs + "]" + hudFields + "}}]}]}";
}

class UIManagerTest : public ::testing::Test {
  protected:
    // The step after loading lets the HUD start and fill in its texts. The returned reference
    // belongs to the scene just loaded.
    UIManager& load() {
        t.load(hudScene());
        t.step();
        return t.component<UIManager>("hud");
    }
    // Indices of the hearts that are shown.
    std::vector<int> shownHearts() {
        std::vector<int> shown;
        for (int i = 0; i < UIManager::kHeartSlots; ++i) {
            if (t.object("heart" + std::to_string(i)).activeSelf()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The clip heart `i` is playing, or "" when it plays none.
    std::string heartClip(int i) {
        const Animator& a = t.component<Animator>("heart" + std::to_string(i));
        // The clip is read only while something plays, so an idle heart gives an empty name and no
        // clip is dereferenced.
        return a.isPlaying() ? a.currentClip()->name : "";
    }
    TestEngine t;
};

TEST_F(UIManagerTest, RouteTextUsesStoredKeysAndWritesOnlyTheMissingDefaults) {
    load();
    EXPECT_EQ(t.component<Label>("route").text, "Your current route: Da -> Lork (142 m.)");
    EXPECT_EQ(t.settings().getString("CurrentCity"), "Da");
    EXPECT_EQ(t.settings().getString("TargetCity"), "Lork");
    EXPECT_EQ(t.settings().getInt("DistanceToTargetCity"), 142);

    // Only two of the three keys change; the starting city stays as the first load stored it. The
    // second load must show the new values and not put the defaults back over them.
    t.settings().setString("TargetCity", "Qrerton");
    t.settings().setInt("DistanceToTargetCity", 149);
    load();
    EXPECT_EQ(t.component<Label>("route").text, "Your current route: Da -> Qrerton (149 m.)");
    EXPECT_EQ(t.settings().getString("TargetCity"), "Qrerton");

    t.settings().setInt("Language", 1); // the menu's Russian button
    // One frame is enough for the language change to reach the text, with no reload, and the city
    // names are translated along with the sentence.
    t.step();
    EXPECT_EQ(t.component<Label>("route").text, "Ваш маршрут: Да -> Крертон (149 м.)");
}

TEST_F(UIManagerTest, HeartRowShowsForFourSecondsAfterSetup) {
    UIManager& hud = load();
    hud.SetupHearts(3);
    // Three hearts occupy slots 0 to 2, so the index is one less than the count.
    EXPECT_EQ(hud.acitveHeart, 2);
    EXPECT_EQ(hud.maxHp, 3);
    EXPECT_EQ(shownHearts(), (std::vector<int>{0, 1, 2}));
    // The two waits end at 3.9 and 4.1 seconds, on either side of the four-second limit.
    t.stepSeconds(3.9f);
    EXPECT_EQ(shownHearts(), (std::vector<int>{0, 1, 2}));
    t.stepSeconds(0.2f);
    EXPECT_TRUE(shownHearts().empty());
}

TEST_F(UIManagerTest, LostHeartStaysUpWhileItsClipPlays) {
    UIManager& hud = load();
    hud.SetupHearts(3);
    hud.RemoveHeart();
    EXPECT_EQ(hud.acitveHeart, 1);
    EXPECT_EQ(heartClip(2), "lost");
    // The index has already dropped to 1, but heart 2 stays visible so that its loss can be seen.
    EXPECT_EQ(shownHearts(), (std::vector<int>{0, 1, 2}));

    // No time passes between the two losses. The second one hides heart 2 at once, even though its
    // half-second clip has not finished, and heart 1 takes over as the one being lost.
    hud.RemoveHeart();
    EXPECT_EQ(hud.acitveHeart, 0);
    EXPECT_EQ(heartClip(1), "lost");
    EXPECT_EQ(shownHearts(), (std::vector<int>{0, 1}));
}

TEST_F(UIManagerTest, RemoveHeartWithNoneLeftOnlyRestartsTheTimer) {
    UIManager& hud = load();
    hud.SetupHearts(1);
    hud.RemoveHeart();
    // The rest of the test depends on having no heart left, so it stops here otherwise.
    ASSERT_EQ(hud.acitveHeart, -1);
    // Leaves about one second on the timer, so a value of exactly 4 afterwards can only come from
    // a restart. It is also longer than the half-second clip, which has therefore run out.
    t.stepSeconds(3);
    hud.RemoveHeart();
    EXPECT_EQ(hud.acitveHeart, -1);
    EXPECT_FLOAT_EQ(hud.lastHpActive, 4);
    EXPECT_EQ(shownHearts(), (std::vector<int>{0}));
    // A replayed clip would be back near time 0 instead of at or past its 0.5 s length.
    EXPECT_GE(t.component<Animator>("heart0").clipTime(), 0.5f); // the first loss was not played again
}

TEST_F(UIManagerTest, GainedHeartPlaysItsClipWithoutTouchingTheRow) {
    UIManager& hud = load();
    hud.SetupHearts(2);
    t.stepSeconds(5); // the row has hidden itself
    hud.AddLiveAnim();
    EXPECT_EQ(hud.acitveHeart, 2);
    EXPECT_EQ(hud.maxHp, 3);
    // The clip is started on the new heart's slot even though that heart is hidden at this point.
    EXPECT_EQ(heartClip(2), "HpAdd");
    EXPECT_TRUE(shownHearts().empty());
    // Had the gain restarted the timer, this would be back at 4 instead of below zero.
    EXPECT_LT(hud.lastHpActive, 0);
}

TEST_F(UIManagerTest, GainedHeartStaysWithinTheFifteenSlots) {
    UIManager& hud = load();
    hud.SetupHearts(15);
    // All slots are taken, so the index stays at 14 and the count at 15, and the last heart plays
    // the clip in place of a sixteenth.
    hud.AddLiveAnim();
    EXPECT_EQ(hud.acitveHeart, 14);
    EXPECT_EQ(hud.maxHp, 15);
    EXPECT_EQ(heartClip(14), "HpAdd");
    hud.ShowHp();
    EXPECT_EQ(shownHearts().size(), 15u);
}

TEST_F(UIManagerTest, SpeedGaugeEasesTowardTheRidingSpeed) {
    load();
    auto& toad = t.component<ZhabaController>("toad");
    auto& gauge = t.component<Gauge>("speed");
    toad.clipMode = true;
    // The gauge's aim is the speed's place in the range: (20 - 10) / (30 - 10) = 0.5.
    toad.actualCurSpeed = 20; // halfway between 10 and 30
    t.step();
    const float factor = TestEngine::kFrame * 10;
    // The gauge starts at 0 and closes a share of the gap equal to ten times the frame time, so
    // one frame gives that share of 0.5.
    EXPECT_NEAR(gauge.value, 0.5f * factor, 1e-5f);
    t.stepSeconds(2);
    EXPECT_NEAR(gauge.value, 0.5f, 1e-3f);

    toad.clipMode = false; // in flight the gauge keeps its value
    // This speed would aim the gauge at 1 if the toad were riding.
    toad.actualCurSpeed = 30;
    t.stepSeconds(1);
    EXPECT_NEAR(gauge.value, 0.5f, 1e-3f);
}

TEST_F(UIManagerTest, NothingMovesWhileTheGameIsPaused) {
    UIManager& hud = load();
    auto& toad = t.component<ZhabaController>("toad");
    toad.clipMode = true;
    toad.actualCurSpeed = 30;
    hud.SetupHearts(2);
    // Set only after the hearts are shown and the speed is raised, with no frame in between, so
    // both the timer and the gauge have something to do that the pause must hold back.
    t.engine().setTimeScale(0);
    // Unpaused, ten seconds would hide the row and bring the gauge close to 1.
    t.stepSeconds(10);
    EXPECT_EQ(shownHearts(), (std::vector<int>{0, 1}));
    EXPECT_EQ(t.component<Gauge>("speed").value, 0);
}

// No frame is stepped anywhere here: each switch has to take effect within its own call.
TEST_F(UIManagerTest, ScreenSwitches) {
    UIManager& hud = load();
    hud.ToDeath();
    EXPECT_TRUE(t.object("death").activeSelf());
    hud.ToGame();
    EXPECT_FALSE(t.object("death").activeSelf());
    EXPECT_EQ(t.component<Animator>("hud").currentClip()->name, "intoGame");

    hud.ToCharacterSelect();
    EXPECT_FALSE(t.object("idle").activeSelf());
    EXPECT_TRUE(t.object("select").activeSelf());
    hud.FromCharacterSelect();
    EXPECT_TRUE(t.object("idle").activeSelf());
    EXPECT_FALSE(t.object("select").activeSelf());

    // One call both shows the label and sets its text; the label's object is inactive when the
    // scene loads.
    hud.SetRedText("Box");
    EXPECT_TRUE(t.object("red").activeSelf());
    EXPECT_EQ(t.component<Label>("red").text, "Box");
    hud.HedeRedText();
    EXPECT_FALSE(t.object("red").activeSelf());
}

} // namespace
} // namespace toad
