/*
 * Runs one three-stage upgrade in a small scene built from text and follows a purchase through the
 * wallet, the stored stage, the boxes and label, the analytics event and the toad's own values. A
 * stage of -1 means nothing bought, and the value applied is the table entry one past the stage,
 * so three stages need four values. Settings outlive a reload within a test; starting twice
 * therefore stands for leaving the game and coming back, which is when a purchase normally takes
 * effect.
 */
#include "progression/Upgrade.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// The toad with its wallet and analytics, and one three-stage upgrade with its boxes, label and
// "all bought" marker. `flags` and `values` set what the upgrade writes.
std::string upgradeScene(const std::string& flags, const std::string& values = "[360, 400, 440, 480]") {
    // `values` is a JSON array and `flags` one or more JSON members without a trailing comma, as
    // both are pasted into the text unchanged. The toad's rotationSpeed of 1 and hpMax of 9 differ
    // from what the upgrade writes, so an untouched field can be told apart.
    return R"({"objects": [
      {"id": "toad", "tag": "Player", "components": [
        {"type": "ZhabaController", "fields": {"rotationSpeed": 1, "hpMax": 9}},
        {"type": "CoinCollector", "fields": {"storeCoins": true}},
        {"type": "FirebaseLogger"}]},
      {"id": "box0", "active": false}, {"id": "box1", "active": false}, {"id": "box2", "active": false},
      {"id": "max", "active": false},
      {"id": "label", "components": [{"type": "Label"}]},
      {"id": "buy", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"id": "spin", "components": [{"type": "Upgrade", "fields": {
        "saveName": "spin_speed", "maxStage": 3, "values": )" +
           values + R"(, "costs": [50, 120, 250],
        "boxes": ["@box0", "@box1", "@box2"], "btnSt": "@label", "maxGO": "@max",
        "buyControl": "@buy/Button", "buyColor": "#b5651d", )" +
           flags + "}}]}]}";
}

class UpgradeTest : public ::testing::Test {
  protected:
    // The returned upgrade belongs to the scene just loaded; take it anew after another start.
    // Coins or a stage meant for it have to be stored beforehand.
    Upgrade& start(const std::string& scene) {
        t.load(scene);
        t.step();
        return t.component<Upgrade>("spin");
    }
    Upgrade& start() { return start(upgradeScene(R"("forRS": true)")); }
    ZhabaController& toad() { return t.component<ZhabaController>("toad"); }
    // Reads the saved coins, so a purchase that changed the wallet alone would not pass.
    int coins() { return t.settings().getInt("Coins_0"); }
    std::string buttonText() { return t.component<Label>("label").text; }
    int litBoxes() {
        int lit = 0;
        for (const char* box : {"box0", "box1", "box2"}) {
            lit += t.object(box).activeSelf();
        }
        return lit;
    }
    TestEngine t;
};

TEST_F(UpgradeTest, AFreshUpgradeShowsNothingBoughtAndAppliesTheFirstValue) {
    start();
    // The first start also stores the "nothing bought" stage, and stage 0 already means one
    // purchase.
    EXPECT_EQ(t.settings().getInt("spin_speed"), -1);
    EXPECT_EQ(litBoxes(), 0);
    EXPECT_FALSE(t.object("max").activeSelf());
    EXPECT_EQ(buttonText(), "Buy (50 coins)");
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 360);
}

TEST_F(UpgradeTest, BuyingAtExactlyThePriceStoresTheStageAndSendsIt) {
    t.settings().setInt("Coins_0", 50);
    Upgrade& spin = start();
    spin.Buy();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(spin.stage, 0);
    EXPECT_EQ(t.settings().getInt("spin_speed"), 0);
    EXPECT_EQ(litBoxes(), 1);
    EXPECT_EQ(buttonText(), "Buy (120 coins)");
    const auto sent = t.analytics().named("Upgrade");
    // Must hold before sent[0] is used.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].params.size(), 1u);
    EXPECT_EQ(sent[0].number("spin_speed"), 0); // the first stage bought is stage 0
}

TEST_F(UpgradeTest, APurchaseChangesTheToadOnlyAtTheNextStart) {
    t.settings().setInt("Coins_0", 1000);
    start().Buy();
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 360);
    // The second start finds stage 0 in the settings and applies values[1], 400 in place of 360.
    start();
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 400);
}

TEST_F(UpgradeTest, WithDBGThePurchaseAppliesAtOnce) {
    t.settings().setInt("Coins_0", 1000);
    start(upgradeScene(R"("forRS": true, "DBG": true)")).Buy();
    // With DBG set, one more frame is enough and no restart is needed.
    t.step();
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 400);
}

TEST_F(UpgradeTest, TheLastStageLightsEveryBoxAndThenNothingMoreIsSold) {
    // The exact price of all stages, 420, plus 1000 more, so that the fourth Buy fails for want of
    // a stage and not of coins.
    t.settings().setInt("Coins_0", 50 + 120 + 250 + 1000);
    Upgrade& spin = start();
    for (int i = 0; i < 4; ++i) {
        spin.Buy();
    }
    EXPECT_EQ(spin.stage, 2);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(litBoxes(), 3);
    EXPECT_TRUE(t.object("max").activeSelf());
    EXPECT_EQ(buttonText(), "Buy (Max)");
    EXPECT_EQ(t.analytics().named("Upgrade").size(), 3u);
    start();
    // Stage 2 applies values[3], the last entry.
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 480);
}

TEST_F(UpgradeTest, ThePriceFollowsASwitchOfTheLanguage) {
    Upgrade& spin = start();
    t.settings().setInt("Language", 1);
    t.step();
    EXPECT_EQ(buttonText(), "Купить (50 монет)");
    // Changed in place to show that the label is rebuilt from the current price. Russian uses a
    // different form of "coins" after 22 than after 50.
    spin.costs[0] = 22; // the noun agrees with the price
    t.step();
    EXPECT_EQ(buttonText(), "Купить (22 монеты)");
    spin.costs[0] = 50;
    t.settings().setInt("Language", 0);
    t.step();
    EXPECT_EQ(buttonText(), "Buy (50 coins)");
}

TEST_F(UpgradeTest, OneCoinShortBuysNothing) {
    t.settings().setInt("Coins_0", 49);
    Upgrade& spin = start();
    spin.Buy();
    EXPECT_EQ(spin.stage, -1);
    EXPECT_EQ(coins(), 49);
    EXPECT_TRUE(t.analytics().named("Upgrade").empty());
}

// Buy greys out and cannot be pressed while the coins are short, and once all is bought; the
// price stays on it.
TEST_F(UpgradeTest, BuyGreysOutWhileTheCoinsAreShort) {
    t.settings().setInt("Coins_0", 49);
    Upgrade& spin = start();
    Button& buy = t.component<Button>("buy");
    // Fetches the colour anew on each call, so it can be compared before and after a frame.
    auto face = [&] { return t.component<Image>("buy").color; };
    EXPECT_FALSE(buy.interactable);
    EXPECT_EQ(face(), spin.shortColor);
    EXPECT_EQ(buttonText(), "Buy (50 coins)");

    t.component<CoinCollector>("toad").ChangeCoins(1);
    t.step();
    EXPECT_TRUE(buy.interactable);
    EXPECT_EQ(face(), spin.buyColor);
    // If the two colours were equal, the comparisons with the button's face would prove nothing.
    EXPECT_NE(spin.buyColor, spin.shortColor);
    // Spends all 50 coins, which puts the next stage out of reach.
    spin.Buy();
    t.step();
    EXPECT_FALSE(buy.interactable) << "50 left of the 120 the next stage costs";

    // Pays for the stages at 120 and 250 with plenty left over, so the button now goes grey
    // because nothing remains to be bought.
    t.component<CoinCollector>("toad").ChangeCoins(10000);
    spin.Buy();
    spin.Buy();
    t.step();
    EXPECT_FALSE(buy.interactable) << "nothing more to buy";
    EXPECT_EQ(face(), spin.shortColor);
}

// A coinMult of 4 scales what the toad collects; if it reached the payment, 50 would become 200
// and the purchase could not end at 50 coins left.
TEST_F(UpgradeTest, TheWalletsMultiplierDoesNotTouchThePrice) {
    t.settings().setInt("Coins_0", 100);
    Upgrade& spin = start();
    t.component<CoinCollector>("toad").coinMult = 4;
    spin.Buy();
    EXPECT_EQ(coins(), 50);
}

struct RoundCase {
    float value;
    int hpMax;
};

// A value halfway between two whole numbers goes to the even one: 2.5 gives 2 and 3.5 gives 4,
// while 2.6 rounds up to 3 as usual. The speed written by forMS takes the same rounded number.
TEST_F(UpgradeTest, LivesAreTheValueRoundedHalfToEven) {
    for (const RoundCase c : {RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{2.6f, 3}}) {
        SCOPED_TRACE(c.value);
        start(upgradeScene(R"("forHP": true, "forMS": true)", "[" + std::to_string(c.value) + ", 5, 6, 7]"));
        EXPECT_EQ(toad().hpMax, c.hpMax);
        EXPECT_FLOAT_EQ(toad().startMaxSpeed, static_cast<float>(c.hpMax));
        EXPECT_FLOAT_EQ(toad().rotationSpeed, 1); // not flagged, not written
    }
}

// Stage 7 is cut to 2, the last stage, so values[3] applies and nothing is read past the table.
TEST_F(UpgradeTest, AStoredStagePastTheTablesCountsAsAllBought) {
    t.settings().setInt("spin_speed", 7);
    Upgrade& spin = start();
    EXPECT_EQ(spin.stage, 2);
    EXPECT_FLOAT_EQ(toad().rotationSpeed, 480);
    EXPECT_TRUE(t.logged("spin_speed holds stage 7, outside -1 to 2"));
}

TEST_F(UpgradeTest, TheSceneCheckerNamesTablesTooShortForTheStages) {
    // Two values are enough to start, since stage -1 needs just the first, so the shortage has to
    // be found by the checker.
    Upgrade& spin = start(upgradeScene(R"("forRS": true)", "[1, 2]"));
    std::vector<std::string> faults;
    spin.reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("upgrade 'spin_speed': values has 2 entries, 4 needed for 3 stages"),
              std::string::npos)
        << faults[0];
}

} // namespace
} // namespace toad
