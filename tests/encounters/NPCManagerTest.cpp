// Who may live on the dunes, the prayers at the altar and the stamp board.

#include "encounters/NPCManager.h"
#include "encounters/Dialog.h"
#include "encounters/NPCInfo.h"
#include "encounters/Stamps.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

// Characters come as templates and are copied onto the dunes at a distance from the start (one
// distance unit per world unit here). The camp's children may always live.
std::string scene(const std::string& rules, int needToPray = 0) {
    // The id doubles as the object's name, while npcName is what the spawn rules compare; the
    // altar shows the difference, being "Altar" by id and "God" by NPCName. The text in `more`
    // lands inside the component list, so it has to begin with a comma.
    auto character = [](const std::string& id, const std::string& npcName, const std::string& more = "") {
        return R"({"id": ")" + id + R"(", "name": ")" + id +
               R"(", "components": [{"type": "NPCInfo", "fields":
            {"NPCName": ")" +
               npcName + R"(", "zhabka": "@toad"}})" + more + "]}";
    };
    // The order of lines in the second sequence matters: "#0" calls GodPray, which writes the
    // outcome over the "result" line right after it, before that line comes up. Moving either line
    // would also break the index 3 that the prayer test reads.
    const std::string altarDialog = R"(, {"type": "Dialog", "fields": {"sequences": [
        {"replicas": ["An altar."], "firstSequence": 1},
        {"replicas": ["Pray", "You kneel.", "#0", "result"], "replicasRU": ["", "", "#0", "итог"]}],
        "Events": [[{"target": "@toad", "component": "NPCManager", "op": "GodPray"}]]}})";
    // The listed Trader stands at distance 1, too near for a rule that starts at 50, so only the
    // white list can keep it. The camp is listed as an object, which covers the characters placed
    // under it.
    return R"({"templates": [)" + character("Trader", "Trader") + "," + character("Pepe", "Pepe") + "," +
           character("Stranger", "Stranger") + "," + character("Altar", "God", altarDialog) + R"(],
      "objects": [
        {"id": "toad", "tag": "Player", "components": [{"type": "Score", "fields": {"target": "@toad"}},
          {"type": "NPCManager", "fields": {"NPCs": [)" +
           rules + R"(], "needToPray": )" + std::to_string(needToPray) + R"(,
            "whiteList": ["@listed/NPCInfo"], "whiteListGO": ["@camp"]}}]},
        {"id": "camp"},
        {"id": "listed", "name": "Listed Trader", "position": [1, 0], "components": [{"type": "NPCInfo",
          "fields": {"NPCName": "Trader", "zhabka": "@toad"}}]}]})";
}

constexpr const char* kTraderOnceFrom50 = R"({"NPCName": "Trader", "spawnDistance": 50, "spawnOnce": true})";

class NPCManagerTest : public ::testing::Test {
  protected:
    void load(const std::string& rules, int needToPray = 0) {
        t.load(scene(rules, needToPray));
        t.step();
    }
    NPCManager& manager() { return t.component<NPCManager>("toad"); }
    // Copies a character onto the dunes at `x` and tells whether it is still there a frame later.
    bool lives(const std::string& templateId, float x, Object* parent = nullptr) {
        // The copy has no say in its own fate yet: the manager's answer shows only after the step
        // below, when a refused character is gone from the scene.
        Object& copy = t.scene().instantiate(*t.scene().findTemplate(templateId), Vec3{x, 0, 0},
                                             Quat::identity(), parent);
        // Set for refused copies as well, so read it only after lives() has returned true.
        last = copy.getComponent<NPCInfo>();
        // The reference turns false once its object is removed. The plain `copy` cannot tell that
        // and must not be used after the step.
        const ObjectRef kept(&copy);
        t.step();
        return static_cast<bool>(kept);
    }
    TestEngine t;
    NPCInfo* last = nullptr;
};

TEST_F(NPCManagerTest, SpawnRulesDecideByDistanceAndOncePerRun) {
    struct Case {
        const char* what;
        std::string rules;
        std::vector<std::pair<float, bool>> spawns; // distance, lives
    };
    const std::string twoRules =
        std::string(kTraderOnceFrom50) + R"(, {"NPCName": "Trader", "spawnDistance": 0, "spawnOnce": false})";
    // Distance 50 itself is allowed, 49 is not. In the third case the refusals at 10 and 20 leave
    // the one chance unused, so 80 takes it and 90 comes too late. With two rules for Trader the
    // second would allow 10, but the first one found decides alone.
    const Case cases[] = {
        {"too close, then far enough", kTraderOnceFrom50, {{49, false}, {50, true}}},
        {"spawn once", kTraderOnceFrom50, {{60, true}, {70, false}, {200, false}}},
        {"refused too close keeps its chance",
         kTraderOnceFrom50,
         {{10, false}, {20, false}, {80, true}, {90, false}}},
        {"not once",
         R"({"NPCName": "Trader", "spawnDistance": 5, "spawnOnce": false})",
         {{6, true}, {7, true}}},
        {"only the first rule of a name counts", twoRules, {{10, false}, {60, true}, {70, false}}},
        {"no rule for the name", "", {{100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new manager, because the chance of a spawnOnce rule, once used, stays
        // used for the life of the scene. The first case uses it at 50, and the second can still
        // spawn at 60.
        load(c.rules);
        for (const auto& [distance, expected] : c.spawns) {
            EXPECT_EQ(lives("Trader", distance), expected) << "at " << distance;
        }
    }
}

TEST_F(NPCManagerTest, WhiteListsLetThroughWithoutUsingUpTheOneChance) {
    load(kTraderOnceFrom50);
    EXPECT_FALSE(t.object("listed").isRemoved()) << "listed, and standing at the start";
    Object& camp = t.object("camp");
    // At distance 5 the rule would refuse this Trader; its parent alone lets it live.
    EXPECT_TRUE(lives("Trader", 5, &camp)) << "a child of a listed object";
    EXPECT_TRUE(lives("Stranger", 5, &camp)) << "even without a rule";
    // Two Traders are already alive, the listed one and the camp's. Had either counted as the
    // single spawn, this one would be refused in spite of its distance.
    EXPECT_TRUE(lives("Trader", 60)) << "the white-listed ones left the once-chance alone";
    EXPECT_FALSE(lives("Trader", 70));
    EXPECT_FALSE(manager().spawnedGod) << "nobody named Altar asked";
}

TEST_F(NPCManagerTest, TheAltarIsRememberedEvenWhenRefusedAndBossesRegister) {
    load(R"({"NPCName": "God", "spawnDistance": 50}, {"NPCName": "Pepe", "spawnDistance": 0})");
    // The template's own component is handed to the manager directly, without making a copy.
    // Nothing is removed on refusal, so the remembered altar can still be compared with it
    // afterwards.
    NPCInfo& tooClose = *t.scene().findTemplate("Altar")->getComponent<NPCInfo>();
    EXPECT_FALSE(manager().LifeRequest(tooClose));
    EXPECT_EQ(manager().spawnedGod.get(), &tooClose) << "the refused altar";
    EXPECT_TRUE(lives("Altar", 60));
    // The altar that was allowed takes the place of the refused one, so spawnedGod follows the
    // latest to ask.
    EXPECT_EQ(manager().spawnedGod.get(), last);
    EXPECT_TRUE(lives("Pepe", 5));
    EXPECT_FALSE(manager().spawnedPepe) << "a Pepe without a Boss component registers nothing to fight";
}

TEST_F(NPCManagerTest, PrayersCountTowardTheStamp) {
    struct Case {
        int needToPray;
        std::vector<std::string> results;
        int stampAfter; // prayer number after which "SGod" is 1; 0: never
    };
    // With three prayers needed, the first leaves 2 and the second leaves 1; the third earns the
    // stamp, and from the fourth on only the total grows. With none needed, the text speaks of a
    // stamp already held, yet "SGod" stays 0 because no prayer ever reaches the goal.
    const Case cases[] = {
        {0,
         {"You already have the God's of the space stamp, and in total you prayed 1 times",
          "You already have the God's of the space stamp, and in total you prayed 2 times"},
         0},
        {3,
         {"You need to pray 2 more times to get the God's of the space stamp",
          "You need to pray 1 more times to get the God's of the space stamp",
          "Congratulations! You got the God's of the space stamp!",
          "You already have the God's of the space stamp, and in total you prayed 4 times"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needToPray);
        // Prayer count and stamp live in the stored settings, which survive a load. A new engine
        // for each case starts both from zero.
        TestEngine fresh;
        fresh.load(scene(R"({"NPCName": "God", "spawnDistance": 0})", c.needToPray));
        fresh.step();
        fresh.scene().instantiate(*fresh.scene().findTemplate("Altar"), Vec3{}, Quat::identity());
        fresh.step();
        NPCManager& m = fresh.component<NPCManager>("toad");
        // The next line goes through this reference, so a missing altar has to stop the test here.
        ASSERT_TRUE(m.spawnedGod);
        const Dialog& altar = *m.spawnedGod->object().getComponent<Dialog>();
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            m.GodPray();
            EXPECT_EQ(altar.sequences[1].replicas[3], c.results[i]);
            EXPECT_EQ(fresh.settings().getInt("PrayTimes"), static_cast<int>(i) + 1);
            // For a goal of 3 this expects 0 after prayers 1 and 2, then 1 after prayers 3 and 4:
            // the stamp stays once it is earned.
            EXPECT_EQ(fresh.settings().getInt("SGod"),
                      c.stampAfter != 0 && int(i) + 1 >= c.stampAfter ? 1 : 0);
        }
        fresh.settings().setInt("Language", 1);
        EXPECT_NE(altar.line(1, 3), altar.sequences[1].replicas[3]) << "the result in Russian too";
    }
}

TEST(StampsTest, EarnedStampsLightUpAndOthersKeepTheirLook) {
    TestEngine t;
    t.settings().setInt("SGod", 1);
    t.settings().setInt("SPepe", 1);
    // The images start almost transparent, with an alpha of 0x38, or 56 of 255. An earned stamp
    // must reach full alpha, and the one not earned must keep the value from the scene.
    t.load(R"({"objects": [
        {"id": "god", "components": [{"type": "Image", "fields": {"color": "#ffffff38"}}]},
        {"id": "box", "components": [{"type": "Image", "fields": {"color": "#ffffff38"}}]},
        {"id": "pepe", "components": [{"type": "Image", "fields": {"color": "#ffffff38"}}]},
        {"id": "board", "components": [{"type": "Stamps", "fields": {"god": "@god/Image", "box": "@box/Image",
          "pepe": "@pepe/Image"}}]}]})");
    t.step();
    const Color lit{1, 1, 1, 1};
    EXPECT_EQ(t.component<Image>("god").color, lit);
    EXPECT_EQ(t.component<Image>("pepe").color, lit);
    EXPECT_LT(t.component<Image>("box").color.a, 1.0f) << "not earned yet";
    t.settings().setInt("SBox", 1);
    // The board already took its look at the stamps when the scene started. Switching it off and
    // on makes it look again, so a stamp stored since then lights up without a reload.
    t.object("board").setActive(false);
    t.object("board").setActive(true);
    EXPECT_EQ(t.component<Image>("box").color, lit) << "won in this run: lit when the menu shows again";
}

} // namespace
} // namespace toad
