/*
 * Drives the toad's level panel end to end: stored settings go in, a small scene is loaded and
 * stepped, and the results are read back from the component, the labels, the gauge and the
 * settings. The fixture keeps one engine per test, so its settings and clock outlive a reload;
 * that is how a test prepares a saved game, and why looped cases must rewrite what the previous
 * pass stored. The later tests cover the six-hour feeding wait, which depends on the test clock
 * and on the feed time kept as text. The last test needs no scene and checks that text format
 * alone.
 */
#include "progression/Levels.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

namespace toad {
namespace {

using testing::TestEngine;

constexpr Color kWaitGrey{0.6603774f, 0.6603774f, 0.6603774f, 1};
constexpr Color kReadyGrey{0.1960784f, 0.1960784f, 0.1960784f, 1};

// The toad with its level panel; thresholds 0, 100, 250, 500.
constexpr const char* kPanelScene = R"({"objects": [
  {"id": "bar", "components": [{"type": "Gauge"}]},
  {"id": "old", "components": [{"type": "Label"}]},
  {"id": "cur", "components": [{"type": "Label"}]},
  {"id": "next", "components": [{"type": "Label"}]},
  {"id": "lvlOld", "components": [{"type": "Label"}]},
  {"id": "lvlNext", "components": [{"type": "Label"}]},
  {"id": "feed", "components": [{"type": "Label"}]},
  {"id": "toad", "tag": "Player", "components": [{"type": "Levels", "fields": {
     "hpVals": [0, 100, 250, 500], "sl": "@bar", "hpOld": "@old", "hpCur": "@cur", "hpNext": "@next",
     "lvlOld": "@lvlOld", "lvlNext": "@lvlNext", "feedText": "@feed"}}]}]})";

class LevelsTest : public ::testing::Test {
  protected:
    // Store settings before calling this: the component takes its hp and level from them while the
    // scene starts. The step runs a frame so that the labels are filled in.
    Levels& load() {
        t.load(kPanelScene);
        t.step();
        return t.component<Levels>("toad");
    }
    std::string text(const char* id) { return t.component<Label>(id).text; }
    Color feedColour() { return t.component<Label>("feed").color; }
    float gauge() { return t.component<Gauge>("bar").value; }
    // Stores a last feeding `secondsAgo` before the test clock's now.
    void fedSecondsAgo(std::int64_t secondsAgo) {
        // A negative `secondsAgo` puts the feeding in the future, which the countdown test uses
        // for waits longer than six hours.
        const DateTime at = DateTime::fromSeconds(t.clock().now().toSeconds() - secondsAgo);
        t.settings().setString("last_feed", Levels::formatFeedTime(at));
    }
    TestEngine t;
};

constexpr int kMaxHp = std::numeric_limits<int>::max();
constexpr int kMinHp = std::numeric_limits<int>::min();

// The first row is what is stored before loading and the amount added; the rest is expected
// afterwards.
struct AddCase {
    int startHp, startLevel, add;
    int hp, level;
    float gauge;
};

TEST_F(LevelsTest, AddHpRaisesAsManyLevelsAsTheThresholdsAllow) {
    const AddCase cases[] = {
        {0, 0, 300, 300, 2, 0.2f},               // two thresholds in one call: (300 - 250) / (500 - 250)
        {0, 0, 100, 100, 1, 0.0f},               // exactly the next threshold
        {0, 0, 99, 99, 0, 0.99f},                // one short of it
        {120, 1, -50, 70, 1, 0.0f},              // experience falls, the level never does
        {260, 2, 1000, 1260, 3, 1.0f},           // past the last threshold: the top level, a full bar
        {kMaxHp, 3, 100, kMaxHp, 3, 1.0f},       // a stored hp at the top stays there
        {kMaxHp - 50, 3, 100, kMaxHp, 3, 1.0f},  // and a feeding stops there
        {kMinHp + 10, 0, -100, kMinHp, 0, 0.0f}, // as a fall does at the bottom
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startHp << "@" << c.startLevel << " + " << c.add);
        // Both keys are rewritten on each pass, since AddHp has stored the previous case's result
        // in the same settings.
        t.settings().setInt("hp", c.startHp);
        t.settings().setInt("level", c.startLevel);
        Levels& levels = load();
        levels.AddHp(c.add);
        EXPECT_EQ(levels.hp, c.hp);
        EXPECT_EQ(levels.level, c.level);
        EXPECT_EQ(t.settings().getInt("hp"), c.hp);
        EXPECT_EQ(t.settings().getInt("level"), c.level);
        // The gauge is the share of the way from the current threshold to the next, held within 0
        // and 1. For 120 - 50 = 70 at level 1 it would be (70 - 100) / 150, below zero, so the bar
        // reads 0.
        EXPECT_NEAR(gauge(), c.gauge, 1e-5f);
    }
}

TEST_F(LevelsTest, PanelShowsThresholdsExperienceAndLevels) {
    t.settings().setInt("hp", 180);
    t.settings().setInt("level", 1);
    load();
    EXPECT_EQ(text("old"), "100");
    EXPECT_EQ(text("cur"), "180");
    EXPECT_EQ(text("next"), "250");
    EXPECT_EQ(text("lvlOld"), "1");
    EXPECT_EQ(text("lvlNext"), "2");
    // Level 1 spans 100 to 250, so 180 hp is 80 of 150 along the bar.
    EXPECT_NEAR(gauge(), 80.0f / 150.0f, 1e-5f);
}

// The two values part ways here: the level is saved at once, while hp is lifted to the new level's
// threshold of 100 in memory and the settings keep 40.
TEST_F(LevelsTest, NextLevelWithTooLittleExperienceRaisesItWithoutStoringIt) {
    t.settings().setInt("hp", 40);
    Levels& levels = load();
    levels.NextLevel();
    EXPECT_EQ(levels.level, 1);
    EXPECT_EQ(levels.hp, 100);
    EXPECT_EQ(t.settings().getInt("level"), 1);
    EXPECT_EQ(t.settings().getInt("hp"), 40); // the next AddHp stores it
    // Adding nothing still writes hp, which is what brings the stored value up to 100.
    levels.AddHp(0);
    EXPECT_EQ(t.settings().getInt("hp"), 100);
}

TEST_F(LevelsTest, FreshInstallStoresTheOldDefaultAndCanFeedAtOnce) {
    load();
    // Month, day, then a year padded to four digits: year 10 is so far back that the wait is long
    // over.
    EXPECT_EQ(t.settings().getString("last_feed"), "10/10/0010 00:00:00");
    EXPECT_EQ(text("feed"), "Feed toad");
    EXPECT_EQ(feedColour(), kReadyGrey);
    t.settings().setInt("Language", 1); // a switch shows at the next frame
    t.step();
    EXPECT_EQ(text("feed"), "Покормить жабу");
}

TEST_F(LevelsTest, FeedingOnceEverySixHours) {
    Levels& levels = load();
    // Set after loading and before feeding, because FeedToad stamps the clock's current time.
    t.clock().set({2026, 3, 7, 9, 5, 3});
    levels.FeedToad();
    // One feeding is worth 100 hp, exactly the threshold of level 1, so the level rises with it.
    EXPECT_EQ(levels.hp, 100);
    EXPECT_EQ(levels.level, 1);
    EXPECT_EQ(t.settings().getString("last_feed"), "03/07/2026 09:05:03");

    t.clock().advanceSeconds(1);
    t.step();
    EXPECT_EQ(text("feed"), "5:59:59");
    EXPECT_EQ(feedColour(), kWaitGrey);
    levels.FeedToad(); // too early: nothing happens
    EXPECT_EQ(levels.hp, 100);
    EXPECT_EQ(t.settings().getString("last_feed"), "03/07/2026 09:05:03");

    // With the second already passed, 21599 of the 21600 seconds are gone. TimeSinceFeed returns
    // the ticks still to wait, so one second's worth is left.
    t.clock().advanceSeconds(6 * 3600 - 2);
    EXPECT_EQ(levels.TimeSinceFeed(), Levels::kTicksPerSecond);
    t.clock().advanceSeconds(1); // exactly six hours: ready
    EXPECT_EQ(levels.TimeSinceFeed(), 0);
    t.step();
    EXPECT_EQ(text("feed"), "Feed toad");
    levels.FeedToad();
    EXPECT_EQ(levels.hp, 200);
    EXPECT_EQ(t.settings().getString("last_feed"), "03/07/2026 15:05:03");
}

TEST_F(LevelsTest, RightAfterAFeedingTheCountdownReadsFiveFiftyNineFiftyNine) {
    // However far into its second the feeding came, the wait is a little under six hours and
    // the whole seconds are cut off, never rounded up to 6:0:0.
    const struct {
        int tickOfFeeding;
        std::int64_t ticksLater;
        const char* shown;
    } cases[] = {
        {2'500'000, 0, "5:59:59"},
        {0, 1, "5:59:59"},
        {9'999'999, 0, "5:59:59"},
        {0, Levels::kTicksPerSecond, "5:59:59"},
        {0, Levels::kTicksPerSecond + 1, "5:59:58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case feeds at the same clock time, so the previous feeding has to be replaced by an
        // old one or FeedToad would refuse.
        t.settings().setString("last_feed", "10/10/0010 00:00:00");
        Levels& levels = load();
        t.clock().set({2026, 3, 7, 9, 5, 3, c.tickOfFeeding});
        levels.FeedToad();
        // The stored text drops the ticks. A feeding at tick 2,500,000 therefore counts from tick
        // 0 of that second, and part of the wait is already gone.
        EXPECT_EQ(t.settings().getString("last_feed"), "03/07/2026 09:05:03");
        t.clock().advanceTicks(c.ticksLater);
        t.step();
        EXPECT_EQ(text("feed"), c.shown);
    }
}

// Minutes and seconds get no leading zero, and whole days drop out: a wait of 26:05:09 reads
// 2:5:9.
TEST_F(LevelsTest, CountdownShowsPlainNumbersAndOnlyTheHoursWithinTheDay) {
    const struct {
        std::int64_t waitSeconds;
        const char* shown;
    } cases[] = {
        {2 * 3600 + 5 * 60 + 9, "2:5:9"},
        {1, "0:0:1"},
        {10 * 3600 + 0 * 60 + 30, "10:0:30"},
        {24 * 3600 + 2 * 3600 + 5 * 60 + 9, "2:5:9"}, // clock set back by more than a day
    };
    load();
    for (const auto& c : cases) {
        // A wait of 7509 seconds means a feeding 21600 - 7509 = 14091 seconds ago. The scene is
        // loaded once; each step picks up the newly stored text.
        fedSecondsAgo(6 * 3600 - c.waitSeconds);
        t.step();
        EXPECT_EQ(text("feed"), c.shown) << c.waitSeconds;
    }
}

TEST_F(LevelsTest, UnreadableFeedTimeCountsAsLongAgoWithOneWarning) {
    const char* unreadable[] = {"yesterday",        "23/12/2026 11:00:00",    "02/30/2026 10:00:00",
                                "12/23/2026 11:00", "12/23/2026 11:00:00 PM", ""};
    for (const char* stored : unreadable) {
        SCOPED_TRACE(stored);
        t.settings().setString("last_feed", stored);
        // Clears the previous pass's warning, so the count below belongs to this text alone.
        t.clearLog();
        Levels& levels = load();
        // Several frames, because the warning must not repeat with each refresh of the label.
        t.step(3);
        EXPECT_EQ(text("feed"), "Feed toad");
        int warnings = 0;
        for (const std::string& line : t.logLines()) {
            warnings += line.find("last_feed") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1);
        levels.FeedToad();
        EXPECT_EQ(levels.hp, 100);
        EXPECT_TRUE(Levels::parseFeedTime(t.settings().getString("last_feed")).has_value());
        // Feeding stored 100 hp and level 1; without this reset the next pass would end at 200.
        t.settings().setInt("hp", 0);
        t.settings().setInt("level", 0);
    }
}

TEST(FeedTimeText, RoundTripsWithFourDigitYears) {
    const DateTime times[] = {{10, 10, 10, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}, {1999, 12, 31, 7, 8, 9}};
    for (const DateTime& d : times) {
        const std::string text = Levels::formatFeedTime(d);
        EXPECT_EQ(Levels::parseFeedTime(text), d) << text;
    }
    // A round trip would also pass with day and month swapped in both directions, so the written
    // order is pinned here.
    EXPECT_EQ(Levels::formatFeedTime({2024, 2, 29, 23, 59, 59}), "02/29/2024 23:59:59");
}

} // namespace
} // namespace toad
