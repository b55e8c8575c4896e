// The two boss fights: the approach, the fight started and ended by the biome the toad rides in,
// the win and its reward, and Pepe's launcher and rockets.

#include "encounters/Boss.h"
#include "encounters/NPCManager.h"
#include "encounters/Pepe.h"
#include "encounters/PepeRocket.h"
#include "encounters/Rocket.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "run/TileGenerator.h"
#include "run/ZhCamTarget.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// Laid dune tiles 100 long at x = 100 * i, named by `places` in order; the toad is moved by the
// test and does not ride. The bosses stand at the start, where every character may live.
std::string fightScene(const std::vector<std::string>& places, bool withBosses = true) {
    // Each tile ends with a comma, as do the bosses, so the fixed objects can follow directly in
    // the same array, with or without bosses.
    std::string tiles;
    for (std::size_t i = 0; i < places.size(); ++i) {
        tiles +=
            R"({"name": "tile)" + std::to_string(i) + R"(", "position": [)" + std::to_string(100 * i) +
            R"(, 0], "components": [{"type": "TileInfo", "fields": {"isExample": false, "tileLength": [100, 0],
                 "biome_name": ")" +
            places[i] + R"("}}]},)";
    }
    // `more` is placed inside the components array right after the Boss, so it has to be empty or
    // begin with a comma, as the Pepe component below does.
    auto boss = [](const std::string& id, const std::string& npcName, const std::string& bossName,
                   const std::string& more) {
        return R"({"id": ")" + id + R"(", "components": [{"type": "NPCInfo", "fields": {"NPCName": ")" +
               npcName + R"(", "zhabka": "@toad"}}, {"type": "Boss", "fields": {"boss_name": ")" + bossName +
               R"(", "ZH": "@toad/ZhabaController", "TG": "@gen/TileGenerator", "UM": "@hud/UIManager",
                 "reward": 100}})" +
               more + "]},";
    };
    const std::string bosses =
        withBosses
            ? boss("box", "Box", "The box.", "") +
                  boss(
                      "pepe", "Pepe", "Pepe the frog.",
                      R"(, {"type": "Pepe", "fields": {"rotate_rocket": "@launcher", "cam_target": "@camTarget"}})")
            : "";
    // The order of the bioms matters: the approach test expects their indices, 1 for Box and 4 for
    // Pepe. The toad's rigid body is not simulated, so physics does not move it away from where a
    // test puts it.
    return R"({"objects": [)" + tiles + bosses + R"(
        {"id": "launcher", "active": false},
        {"id": "camTarget", "tag": "CameraTarget", "components": [{"type": "ZhCamTarget"}]},
        {"id": "banner", "active": false, "components": [{"type": "Label"}]},
        {"id": "hud", "components": [{"type": "UIManager", "fields": {"redText": "@banner/Label"}}]},
        {"id": "gen", "components": [{"type": "TileGenerator", "fields": {"bioms": [
          {"name": "Desert", "canGen": true}, {"name": "Box"}, {"name": "Windy", "canGen": true}, {"name": "Moon"},
          {"name": "Pepe"}, {"name": "City"}]}}]},
        {"id": "body", "tag": "ZhabkaBody"},
        {"id": "toad", "tag": "Player", "components": [
          {"type": "RigidBody2D", "fields": {"bodyType": 1, "simulated": false}},
          {"type": "Score", "fields": {"target": "@toad"}},
          {"type": "CoinCollector"},
          {"type": "ZhabaController", "fields": {"clipMode": true, "minSpeed": 20, "curSpeed": 20, "maxSpeed": 60,
            "startMaxSpeed": 60, "maxXSpeed": 60, "body": "@body", "UIM": "@hud"}},
          {"type": "NPCManager", "fields": {"NPCs": [{"NPCName": "Box", "spawnDistance": 0},
            {"NPCName": "Pepe", "spawnDistance": 0}]}}]}]})";
}

// Box stretch from 50 to 250, Pepe stretch from 350 to 550.
const std::vector<std::string> kStretches = {"Desert", "Box", "Box", "Desert", "Pepe", "Pepe", "Desert"};

class BossFightTest : public ::testing::Test {
  protected:
    // The step after loading runs one frame with the toad at x = 0, on the first tile, before a
    // test moves it.
    void load(const std::vector<std::string>& places = kStretches, bool withBosses = true) {
        t.load(fightScene(places, withBosses));
        t.step();
    }
    // Places the toad directly, without passing the ground between, and then runs the frames in
    // which the place under it is noticed.
    void toadAt(float x, int frames = 1) {
        t.object("toad").setPosition({x, 0, 0});
        t.step(frames);
    }
    ZhabaController& zh() { return t.component<ZhabaController>("toad"); }
    int coins() { return t.component<CoinCollector>("toad").coins; }
    const Object& banner() { return t.object("banner"); }
    std::string bannerText() { return t.component<Label>("banner").text; }
    // Counts the log lines containing the fragment since the log was last cleared, not just those
    // of the last frame.
    int warnings(const std::string& fragment) {
        return static_cast<int>(
            std::count_if(t.logLines().begin(), t.logLines().end(),
                          [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
    }
    TestEngine t;
};

TEST_F(BossFightTest, TheBoxHoldsTheTopSpeedUntilTheWinWhichPaysOnce) {
    load();
    toadAt(20);
    EXPECT_FALSE(zh().doConstMaxSpeed);
    // The nearest tile decides the place: 60 is 40 away from the Box tile at 100 and 60 away from
    // the Desert tile at 0, so the fight starts here, while 20 above was still Desert.
    toadAt(60, 2);
    EXPECT_TRUE(zh().doConstMaxSpeed);
    EXPECT_EQ(zh().maxSpeed, Boss::kBoxTopSpeed);
    EXPECT_FALSE(zh().isGod);
    EXPECT_FALSE(banner().activeSelf());

    // One frame in which another tile is nearest, in the middle of the stretch.
    t.object("tile1").setActive(false);
    // With the tiles at 100 and 200 off, the nearest one to 160 is the Desert tile at 300, 140
    // away. The place therefore reads Desert for one frame although the toad is still between 50
    // and 250.
    t.object("tile2").setActive(false);
    toadAt(160);
    t.object("tile1").setActive(true);
    t.object("tile2").setActive(true);
    EXPECT_EQ(t.component<NPCManager>("toad").place, "Desert");
    toadAt(170);
    EXPECT_TRUE(zh().doConstMaxSpeed) << "the fight goes on";
    EXPECT_EQ(coins(), 0) << "and nothing is paid for it";

    // At 255 the Desert tile at 300 is 45 away and the Box tile at 200 is 55 away, so the toad has
    // really left the stretch and the fight is won.
    toadAt(255, 2);
    EXPECT_FALSE(zh().doConstMaxSpeed);
    EXPECT_GT(zh().maxSpeed, Boss::kBoxTopSpeed) << "the top speed is free again after the win";
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(t.settings().getInt("SBox"), 1);
    EXPECT_TRUE(banner().activeSelf());
    EXPECT_EQ(bannerText(), "Win");
    t.stepSeconds(3.1f);
    EXPECT_FALSE(banner().activeSelf());
    // Ten more frames on the Desert tile after the win, which would add to the balance if the
    // reward were paid per frame.
    toadAt(290, 10);
    EXPECT_EQ(coins(), 100) << "paid once";
}

TEST_F(BossFightTest, WinningAgainInALaterRunPaysAgain) {
    for (int run = 1; run <= 2; ++run) {
        load();
        // The engine and its settings outlive the reload, so SBox is already 1 in the second run.
        // Zeroing the wallet makes the check read this run's reward alone: 100 both times, not a
        // sum.
        t.component<CoinCollector>("toad").coins = 0;
        toadAt(60);
        toadAt(260);
        EXPECT_EQ(coins(), 100) << "run " << run;
        EXPECT_EQ(t.settings().getInt("SBox"), 1);
    }
}

TEST_F(BossFightTest, PepesFightRunsHisLauncherAndLeavesTheTopSpeedAlone) {
    load();
    // Moved straight from 0 to 360, the toad does not touch the Box stretch. That is why SBox
    // stays 0 below and the 100 coins come from Pepe's fight alone.
    toadAt(360, 2);
    EXPECT_TRUE(t.object("launcher").activeSelf());
    EXPECT_FALSE(zh().doConstMaxSpeed);
    EXPECT_FALSE(zh().doConstVelosity);
    toadAt(560);
    EXPECT_FALSE(t.object("launcher").activeSelf());
    EXPECT_EQ(t.settings().getInt("SPepe"), 1);
    EXPECT_EQ(t.settings().getInt("SBox"), 0);
    EXPECT_EQ(coins(), 100);
}

TEST_F(BossFightTest, AStretchWithoutItsBossWarnsOnceAndStartsNothing) {
    load(kStretches, false);
    // Nineteen positions from 60 to 240, all nearest to a Box tile, so a warning given per frame
    // would be counted 19 times instead of once.
    for (float x = 60; x < 250; x += 10) {
        toadAt(x);
    }
    EXPECT_FALSE(zh().doConstMaxSpeed);
    EXPECT_EQ(warnings("no boss of that name"), 1);
    toadAt(260);
    EXPECT_EQ(coins(), 0);
}

TEST_F(BossFightTest, ThePlaceNoneIsWarnedEveryFrameAndIsNoBossStretch) {
    load({"None", "Box", "Desert"}, true);
    // The frame run by load() already stood on the None tile, so its lines are cleared to leave
    // just the three frames counted below.
    t.clearLog();
    toadAt(10, 3);
    // std::count compares whole lines, so the logged line has to be exactly "None"; a longer text
    // containing the word would not count.
    EXPECT_EQ(std::count(t.logLines().begin(), t.logLines().end(), "None"), 3);
    EXPECT_FALSE(zh().doConstMaxSpeed);
}

TEST_F(BossFightTest, TheApproachStopsTheToadAndCarriesItOnUnderTheBossesName) {
    struct Case {
        const char* bossName;
        int biom; // the generator's biome after the approach; -1 untouched
    };
    // The name is replaced on the same box object, which shows that boss_name picks the biome and
    // not the NPCName. "The crate" matches neither fight, so the generator keeps its -1, yet the
    // stop and the banner work as for the others.
    for (const Case& c : {Case{"The box.", 1}, Case{"Pepe the frog.", 4}, Case{"The crate", -1}}) {
        SCOPED_TRACE(c.bossName);
        load();
        Boss& boss = t.component<Boss>("box");
        boss.boss_name = c.bossName;
        // Hung under a tile first, so that the null parent after EnterBoss() proves the boss was
        // detached.
        t.object("box").setParent(&t.object("tile0"));
        boss.EnterBoss();
        EXPECT_EQ(t.object("box").parent(), nullptr) << "the boss stays when its tile goes";
        EXPECT_EQ(t.component<TileGenerator>("gen").currentBiom, c.biom);
        EXPECT_TRUE(zh().isGod);
        EXPECT_TRUE(zh().doConstVelosity);
        // A constant speed of 0 is what holds the toad still; doConstVelosity is already on, so a
        // later change of the value alone sets it moving.
        EXPECT_EQ(zh().constVelosity, 0);
        // The two waits enclose the end of the stop: at 2.9 seconds the toad still stands and
        // there is no banner, at 3.1 it is carried on and the name is up.
        t.stepSeconds(2.9f);
        EXPECT_EQ(zh().constVelosity, 0);
        EXPECT_FALSE(banner().activeSelf());
        t.stepSeconds(0.2f);
        EXPECT_EQ(zh().constVelosity, Boss::kCarrySpeed);
        EXPECT_TRUE(banner().activeSelf());
        EXPECT_EQ(bannerText(), c.bossName);
    }
}

TEST_F(BossFightTest, TheBannerSpeaksTheStoredLanguage) {
    struct Case {
        int language;
        const char* russianName; // the scene's Russian name for the box
        const char* approach;
        const char* win;
    };
    // English ignores the Russian name, Russian uses it, and Russian with an empty name falls back
    // to boss_name. The fallback concerns the name alone: the win is still announced in Russian.
    for (const Case& c : {Case{0, "Ящик.", "The box.", "Win"}, Case{1, "Ящик.", "Ящик.", "Победа!"},
                          Case{1, "", "The box.", "Победа!"}}) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.russianName);
        load();
        // Set after the scene is loaded, so the banner's text has to follow the setting as it
        // stands during the fight, not as it was at load.
        t.settings().setInt("Language", c.language);
        t.component<Boss>("box").boss_name_RU = c.russianName;
        t.component<Boss>("box").EnterBoss();
        t.stepSeconds(Boss::kApproachStop + 0.1f);
        EXPECT_EQ(bannerText(), c.approach);
        toadAt(60);
        toadAt(260);
        EXPECT_EQ(bannerText(), c.win);
        EXPECT_EQ(t.component<TileGenerator>("gen").currentBiom, Boss::kBoxBiom)
            << "the English name still chooses the biome";
    }
}

// The launcher and the rocket on their own, with the toad's body at a tilt.
class RocketTest : public ::testing::Test {
  protected:
    RocketTest() {
        t.load(R"({"objects": [
          {"id": "body", "tag": "ZhabkaBody"},
          {"id": "toad", "tag": "Player", "components": [
            {"type": "RigidBody2D", "fields": {"bodyType": 1, "simulated": false}},
            {"type": "ZhabaController", "fields": {"hpMax": 3, "body": "@body"}}]},
          {"id": "gauge", "components": [{"type": "Gauge"}]},
          {"id": "launcher", "components": [{"type": "Rocket", "fields": {"rocket": "@rocket", "rocket_speed": 60,
            "da": "@gauge/Gauge"}}],
           "children": [{"id": "rocket", "position": [0, -150]}]}]})");
        // Three lives are enough for the five hit cases below, as two of them cost one each and
        // the toad ends with 1.
        zh().hpLeft = 3;
        zh().lastDeath = 10;
    }
    ZhabaController& zh() { return t.component<ZhabaController>("toad"); }
    void tilts(float body, float launcher) {
        t.object("body").setRotation(Quat::fromAngle(body));
        t.object("launcher").setRotation(Quat::fromAngle(launcher));
    }
    TestEngine t;
};

TEST_F(RocketTest, ARocketHitsOnlyBeyondSeventyDegreesAndTheNextOneSetsOff) {
    struct Case {
        float body, launcher;
        bool hits;
    };
    // The angle is taken the short way round. For 350 and 60 the plain difference is 290 but the
    // turn is 70, which misses; for 300 and 10.1 it is 70.1, which hits. Exactly 70 is still a
    // miss, from either side, as 100 and 30 show.
    for (const Case& c : {Case{0, 70, false}, Case{0, 70.1f, true}, Case{350, 60, false},
                          Case{300, 10.1f, true}, Case{100, 30, false}}) {
        SCOPED_TRACE(std::to_string(c.body) + " / " + std::to_string(c.launcher));
        tilts(c.body, c.launcher);
        // The cases share one toad, so lastDeath is put back before each; otherwise a hit in one
        // case could affect the next.
        zh().lastDeath = 10;
        const int before = zh().hpLeft;
        // One frame short of arriving: at rocket_speed 60 the rocket climbs one unit in a frame of
        // 1/60 second. The first step must therefore leave the lives alone and the second one
        // judges the hit.
        t.object("rocket").setLocalPosition({0, -3, 0});
        t.step(); // moves to -2: arrived on the next frame
        EXPECT_EQ(zh().hpLeft, before);
        t.step();
        EXPECT_EQ(zh().hpLeft, before - (c.hits ? 1 : 0));
        // Checked for misses as well as hits: the rocket is back at the launch height in the same
        // frame in which it arrived.
        EXPECT_EQ(t.object("rocket").localPosition().y, Rocket::kLaunchHeight);
    }
}

TEST_F(RocketTest, TheGaugeReadsZeroAlignedAndOneOpposite) {
    // The reading is the short angle between body and launcher divided by 180: 90 / 180 gives 0.5,
    // and 270 is 90 the other way round, so it reads 0.5 too.
    for (const auto& [launcher, reading] :
         {std::pair{0.0f, 0.0f}, {90.0f, 0.5f}, {180.0f, 1.0f}, {270.0f, 0.5f}}) {
        tilts(0, launcher);
        t.step();
        EXPECT_NEAR(t.component<Gauge>("gauge").value, reading, 1e-4) << launcher;
    }
}

TEST(PepeRocketTest, TheLauncherTurnsTheShortWayAndSnapsOntoItsTarget) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "launcher", "rotation": 10, "components": [{"type": "PepeRocket",
        "fields": {"target_rot": -170, "rot_speed": 60}}]}]})");
    PepeRocket& launcher = t.component<PepeRocket>("launcher");
    // 60 degrees a second over 0.1 second is 6, so two frames go 10, 4, 358. The target -170 is
    // exactly half a turn away, and the signed difference of -180 takes the turn downwards.
    t.step(2, 0.1f); // 6 degrees a frame
    EXPECT_NEAR(t.object("launcher").localRotation().angle(), 358, 1e-3)
        << "down through 0, not up through 180";
    // From 358 the target is 3 degrees off and a full turn would be 6, so the launcher has to stop
    // on 355 instead of passing it to 352.
    launcher.target_rot = -5; // 355 degrees: within this frame's turn
    t.step(1, 0.1f);
    EXPECT_NEAR(t.object("launcher").localRotation().angle(), 355, 1e-3) << "exactly on target";
    EXPECT_NE(launcher.target_rot, -5) << "and a new target picked in the same frame";
    // New targets lie in the half-open range from -180 up to but not including 180, so no
    // direction has two values.
    EXPECT_GE(launcher.target_rot, -180);
    EXPECT_LT(launcher.target_rot, 180);
}

TEST(PepeTest, TheCameraTargetIsHandedBackUntilThePositionHoldRuns) {
    TestEngine t;
    t.load(R"({"objects": [
        {"id": "camTarget", "components": [{"type": "ZhCamTarget"}]},
        {"id": "pepe", "components": [{"type": "Pepe", "fields": {"cam_target": "@camTarget"}}]}]})");
    auto& holder = t.component<ZhCamTarget>("camTarget");
    // Switched on by hand to see who clears it: with is_in_wind off, Pepe's own frame sets it back
    // to false. With is_in_wind on, the second half expects the flag to survive the frame.
    holder.da = true;
    t.step();
    EXPECT_FALSE(holder.da);
    t.component<Pepe>("pepe").is_in_wind = true;
    holder.da = true;
    holder.timer = 0;
    t.step();
    EXPECT_TRUE(holder.da);
}

} // namespace
} // namespace toad
