/*
 * Checks which analytics events a ride sends, with their names, parameter order and numbers, and
 * that sending does not wait for the start-up check. Most tests drive a logger in a small scene
 * and read what a recording client received. NewGame notes the wallet, and Death later reports the
 * difference from that note, so the order of the two calls decides the number. The last test swaps
 * in a client that holds back the result of its dependency check, so it can look at the state
 * before and after the result arrives.
 */
#include "run/FirebaseLogger.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "state/CoinCollector.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace toad {
namespace {

using testing::RecordingAnalytics;
using testing::TempFolder;
using testing::TestEngine;

// The toad with its wallet, level and score; the logger finds it by its tag from another object.
constexpr const char* kRunScene = R"({"objects": [
  {"id": "toad", "tag": "Player", "components": [
    {"type": "CoinCollector", "fields": {"coins": 120}},
    {"type": "Levels", "fields": {"hpVals": [0, 100, 250, 500, 1000]}},
    {"type": "Score", "fields": {"target": "@toad"}}]},
  {"id": "logger", "components": [{"type": "FirebaseLogger"}]},
  {"id": "menuButton", "components": [{"type": "Button", "fields": {"onClick": [
    {"target": "@logger", "component": "FirebaseLogger", "op": "Log", "arg": "menu_open"}]}}]}]})";

// Keeps the order in which the parameters were sent, so comparing the names pins their order as
// well.
std::vector<std::string> paramNames(const RecordingAnalytics::Sent& e) {
    std::vector<std::string> names;
    for (const AnalyticsParam& p : e.params) {
        names.push_back(p.name);
    }
    return names;
}

class FirebaseLoggerTest : public ::testing::Test {
  protected:
    // The level is stored before the scene loads, so the components already find it when they
    // start. The step then lets them run once before a test calls the logger.
    FirebaseLoggerTest() {
        t.settings().setInt("level", 3);
        t.load(kRunScene);
        t.step();
    }
    FirebaseLogger& logger() { return t.component<FirebaseLogger>("logger"); }
    CoinCollector& wallet() { return t.component<CoinCollector>("toad"); }
    TestEngine t;
};

TEST_F(FirebaseLoggerTest, RunReportsCoinsWonAndDistance) {
    EXPECT_EQ(logger().zh.get(), &t.object("toad"));
    logger().NewGame();
    const auto started = t.analytics().named("start_play");
    // Fatal, because the next lines index the first event.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(paramNames(started[0]), (std::vector<std::string>{"coins", "level"}));
    EXPECT_EQ(started[0].number("coins"), 120);
    EXPECT_EQ(started[0].number("level"), 3);

    wallet().AddCoins(-25); // spent more during the run than was picked up
    // The toad started at the origin, so the distance is the length of (30, 40), which is 50.
    t.object("toad").setPosition({30, 40, 0});
    logger().Death();
    const auto died = t.analytics().named("death");
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(paramNames(died[0]), (std::vector<std::string>{"coins", "distance"}));
    // The wallet went from 120 at the start to 95, and 95 - 120 = -25. The loss is sent as it is,
    // not held at zero.
    EXPECT_EQ(died[0].number("coins"), -25);
    EXPECT_EQ(died[0].number("distance"), 50);
}

TEST_F(FirebaseLoggerTest, DeathWithoutAStartReportsTheWholeWallet) {
    // Nothing has noted a starting balance here, so it counts as 0 and all 120 coins are reported
    // as won.
    logger().Death();
    ASSERT_EQ(t.analytics().named("death").size(), 1u);
    EXPECT_EQ(t.analytics().named("death")[0].number("coins"), 120);
}

TEST_F(FirebaseLoggerTest, GeneralLogForms) {
    // The scene's button calls Log with one argument, which sends a bare event. The two calls
    // below add a text parameter and a whole number.
    t.component<Button>("menuButton").tap();
    logger().Log("shop", "item", "hat");
    logger().Log("Upgrade", "speed_lvl", -1);
    const auto& sent = t.analytics().events;
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "menu_open");
    EXPECT_TRUE(sent[0].params.empty());
    EXPECT_EQ(sent[1].text("item"), "hat");
    EXPECT_EQ(sent[2].number("speed_lvl"), -1); // widened with its sign
}

// A client whose dependency check finishes only when the test lets it, on a thread of its own.
class HeldCheckClient : public AnalyticsClient {
  public:
    // Keeps the callback instead of calling it, so the check stays open until the test runs it.
    void checkDependencies(std::function<void(bool)> done) override { pending = std::move(done); }
    void setCollectionEnabled(bool enabled) override { collecting = enabled; }
    void logEvent(const std::string& name, const std::vector<AnalyticsParam>&) override {
        sent.push_back(name);
    }
    // Has nothing to wait for, since this client starts no work of its own.
    void waitIdle() override {}

    std::function<void(bool)> pending;
    // Atomic because the callback sets it on the worker thread while the test reads it on its own.
    std::atomic<bool> collecting = false;
    std::vector<std::string> sent;
};

TEST(AppSrartTest, CollectionGoesOnWhenTheCheckEndsAndEventsDoNotWaitForIt) {
    TempFolder folder;
    EngineOptions options;
    options.dataDir = folder.path();
    options.seed = 1;
    auto owned = std::make_unique<HeldCheckClient>();
    // Taken before the ownership moves into the options, as `owned` is empty afterwards. The
    // engine must outlive each use of the reference.
    HeldCheckClient& client = *owned;
    options.analytics = std::move(owned);
    Engine engine(std::move(options));
    std::string error;
    ASSERT_TRUE(engine.loadSceneFromText("Start", R"({"objects": [
      {"id": "app", "components": [{"type": "AppSrart"}]},
      {"id": "toad", "tag": "Player", "components": [{"type": "FirebaseLogger"}]}]})",
                                         &error))
        << error;
    // Shows that loading the scene has started the check. It is fatal because calling an empty
    // std::function would throw.
    ASSERT_TRUE(client.pending);
    engine.scene().findById("toad")->getComponent<FirebaseLogger>()->NewGame();
    EXPECT_EQ(client.sent, (std::vector<std::string>{"start_play"}));
    // The event above has gone out although the check is still open and collection is still off.
    EXPECT_FALSE(client.collecting);

    for (bool outcome : {false, true}) { // whatever the check found
        // Cleared in each round, so the result of the first outcome cannot pass for that of the
        // second.
        client.collecting = false;
        // The thread gets a copy of the callback, so the stored one can be run again in the second
        // round. Joining before the check makes sure the callback has finished.
        std::thread worker(client.pending, outcome);
        worker.join();
        EXPECT_TRUE(client.collecting);
    }
}

} // namespace
} // namespace toad
