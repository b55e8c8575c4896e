/*
 * Loads a small JSON scene around one CoinCollector and checks what each change does to the
 * balance, the stored setting, the label and the events. The balance is stored under "Coins_" plus
 * the wallet's id, and two Counter objects count the calls of its two events. A test that needs a
 * stored balance writes it before loading, since a storing wallet takes it up at creation. Scenes
 * loaded in one test share the same engine and so the same settings.
 */
#include "state/CoinCollector.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

// The caller's text is spliced in as the first members of the wallet's fields and is followed by a
// comma, so it must be a non-empty list of JSON members without braces or a trailing comma.
std::string walletScene(const std::string& walletFields) {
    return R"({"objects": [
      {"id": "label", "components": [{"type": "Label"}]},
      {"id": "changed", "components": [{"type": "Counter"}]},
      {"id": "quiet", "components": [{"type": "Counter"}]},
      {"id": "wallet", "components": [{"type": "CoinCollector", "fields": {)" +
           walletFields + R"(, "indicators": ["@label"], "timeLeftMax": 2,
         "onCoinsValueChanged": [{"target": "@changed", "component": "Counter", "op": "Count"}],
         "onTimeLeft": [{"target": "@quiet", "component": "Counter", "op": "Count"}]}}]}]})";
}

class Wallet : public ::testing::Test {
  protected:
    // Refers to the wallet of the scene just loaded; a test that loads again takes the new
    // reference.
    CoinCollector& load(const std::string& fields = R"("storeCoins": true, "id": 0)") {
        t.load(walletScene(fields));
        return t.component<CoinCollector>("wallet");
    }
    std::string label() { return t.component<Label>("label").text; }
    int changes() { return t.component<Counter>("changed").count; }
    int quietFrames() { return t.component<Counter>("quiet").count; }
    TestEngine t;
};

TEST_F(Wallet, GainsAreMultipliedSpendingIsNot) {
    auto& w = load();
    w.coinMult = 2;
    w.AddCoins(3);
    // 0 + 3 x 2 = 6. The spending below takes plain 5 and leaves 1; doubled, it would leave -4.
    EXPECT_EQ(w.coins, 6);
    w.AddCoins(-5);
    EXPECT_EQ(w.coins, 1);
    w.ChangeCoins(4); // never multiplied
    EXPECT_EQ(w.coins, 5);
    EXPECT_EQ(t.settings().getInt("Coins_0"), 5);
    EXPECT_EQ(label(), "5");
}

TEST_F(Wallet, TheBalanceStopsAtTheEdgesOfTheIntRange) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int multiplier;
        int added;
        int expected;
    };
    // The fifth case overflows in the product itself: 2^20 x 2^12 = 2^32, which cut to 32 bits
    // would be 0 and leave 1000. The last shows that a full balance can still go down.
    const Case cases[] = {
        {kMost - 10, 1, 100, kMost}, {kMost, 1, kMost, kMost},        {kLeast + 5, 1, -100, kLeast},
        {kLeast, 1, kLeast, kLeast}, {1000, 1 << 20, 1 << 12, kMost}, {kMost, 1, -1, kMost - 1},
    };
    for (const Case& c : cases) {
        // With storeCoins false the balance starts from the scene's coins field, so what the
        // previous case left in Coins_9 does not leak into this one.
        auto& w = load(R"("storeCoins": false, "id": 9, "coins": )" + std::to_string(c.start) +
                       R"(, "coinMult": )" + std::to_string(c.multiplier));
        w.AddCoins(c.added);
        EXPECT_EQ(w.coins, c.expected) << c.start << " + " << c.added << " x" << c.multiplier;
        EXPECT_EQ(t.settings().getInt("Coins_9"), c.expected);
    }
}

TEST_F(Wallet, SetCoinsAddsRatherThanAssigns) {
    t.settings().setInt("Coins_3", 7);
    auto& w = load(R"("storeCoins": true, "id": 3)");
    EXPECT_EQ(label(), "7"); // filled at creation
    w.SetCoins(10);
    EXPECT_EQ(w.coins, 17);
    EXPECT_EQ(t.settings().getInt("Coins_3"), 17);
}

TEST_F(Wallet, ZeroChangesStillStoreRefreshRestartAndNotify) {
    auto& w = load(R"("storeCoins": false, "id": 5, "coins": 4)");
    // Loading alone writes no key and counts no change, so everything checked below comes from the
    // two calls.
    EXPECT_FALSE(t.settings().has("Coins_5"));
    EXPECT_EQ(changes(), 0);
    w.AddCoins(0);
    w.ChangeCoins(0);
    EXPECT_EQ(w.coins, 4);
    EXPECT_EQ(t.settings().getInt("Coins_5"), 4);
    EXPECT_EQ(label(), "4");
    EXPECT_EQ(changes(), 2);
}

TEST_F(Wallet, AnUnstoredWalletOverwritesTheStoredBalanceOnItsFirstChange) {
    t.settings().setInt("Coins_0", 100);
    auto& w = load(R"("storeCoins": false, "id": 0, "coins": 1)");
    // Loading leaves the stored 100 alone. The change then counts from the scene's 1, giving 2 and
    // not 101.
    EXPECT_EQ(t.settings().getInt("Coins_0"), 100);
    w.AddCoins(1);
    EXPECT_EQ(t.settings().getInt("Coins_0"), 2);
}

TEST_F(Wallet, EarlyChangeMakesTheDisplayTimerRunOutFromTheNextFrame) {
    load();
    EXPECT_EQ(quietFrames(), 0);
    // The event comes once a frame after the timer has run out, hence three frames, three counts.
    t.step(3);
    EXPECT_EQ(quietFrames(), 3); // the creation change came within the first second
}

TEST_F(Wallet, LaterChangeKeepsTheDisplayQuietForTheTimerLength) {
    auto& w = load();
    // Gets past the first second, in which a change does not hold the display. The counter has
    // risen by then, so the checks compare with a reading taken after the change. With timeLeftMax
    // 2, 1.9 seconds stay quiet and 2.1 do not.
    t.stepSeconds(1.5f);
    w.AddCoins(1);
    const int before = quietFrames();
    t.stepSeconds(1.9f);
    EXPECT_EQ(quietFrames(), before);
    t.stepSeconds(0.2f);
    EXPECT_GT(quietFrames(), before);
}

TEST_F(Wallet, TheDisplayTimerStandsStillAtTimeScaleZero) {
    auto& w = load();
    t.stepSeconds(1.5f);
    w.AddCoins(1);
    // Stopped only after the change, so the timer is full; five seconds would otherwise outlast
    // its two.
    t.engine().setTimeScale(0);
    const int before = quietFrames();
    t.stepSeconds(5);
    EXPECT_EQ(quietFrames(), before);
    EXPECT_FLOAT_EQ(w.timeLeft(), 2);
}

TEST_F(Wallet, WalletsWithTheSameIdShareTheBalanceAcrossScenes) {
    load().AddCoins(25);
    t.load(walletScene(R"("storeCoins": true, "id": 0)"), "Cargo");
    EXPECT_EQ(t.component<CoinCollector>("wallet").coins, 25);
}

} // namespace
} // namespace toad
