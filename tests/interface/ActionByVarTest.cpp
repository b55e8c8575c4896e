// Scene-bound events by stored values, and the stored values written from scene data.

#include "interface/ActionByVar.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

// An ActionByVar whose events write what fired into a counter's list, in order.
std::string actionScene(const std::string& fields) {
    // The caller's fields come first and a comma follows them, so `fields` must hold at least one
    // entry. Each event sends its own word to the same counter, which makes the order of firing
    // readable from a single list.
    return R"({"objects": [{"id": "log", "components": [{"type": "Counter"}]},
      {"id": "vars", "components": [{"type": "ActionByVar", "fields": {)" +
           fields + R"(,
        "onTrue": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "true"}],
        "onFalse": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "false"}],
        "onRefresh": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "refresh"}],
        "evt": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "evt"}]}}]}]})";
}

class ActionByVarTest : public ::testing::Test {
  protected:
    void load(const std::string& fields) {
        t.load(actionScene(fields));
        t.step();
        // The load and its frame can already fire events, as with doUpdate, which refreshes in
        // that frame. Clearing afterwards leaves a test only what it causes itself.
        fired().clear();
    }
    ActionByVar& vars() { return t.component<ActionByVar>("vars"); }
    // The list belongs to the counter in the current scene, so it is looked up afresh on each call
    // and not kept across a load.
    std::vector<std::string>& fired() { return t.component<Counter>("log").received; }
    TestEngine t;
};

TEST_F(ActionByVarTest, BothTestsFireFlagFirstThenStringThenRefresh) {
    struct Case {
        int flag;
        const char* text;
        std::vector<std::string> fired;
    };
    // The flag alone decides the first word and the text alone the second. A flag counts as set
    // when it is not zero, so -3 gives "true" just as 1 does.
    const Case cases[] = {
        {1, "Lork", {"true", "true", "refresh"}},
        {1, "lork", {"true", "false", "refresh"}}, // the string must match exactly
        {0, "Lork", {"false", "true", "refresh"}},
        {-3, "", {"true", "false", "refresh"}},
    };
    load(
        R"("doByBool": true, "boolName": "Met", "do_by_str": true, "str_name": "TargetCity", "str_cmp": "Lork")");
    for (const auto& c : cases) {
        t.settings().setInt("Met", c.flag);
        t.settings().setString("TargetCity", c.text);
        // All cases run on one scene, so the words of the case before have to go first.
        fired().clear();
        vars().Refresh();
        EXPECT_EQ(fired(), c.fired) << c.flag << " " << c.text;
        // Each test stores its key as the current name before it reads. The flag test runs first
        // with "Met" and the string test then replaces it, which decides where a later SetBool or
        // SetStr writes.
        EXPECT_EQ(vars().tmpName(), "TargetCity"); // the string test's key is the last one set
    }
}

TEST_F(ActionByVarTest, AbsentKeysReadAsZeroAndEmpty) {
    load(R"("doByBool": true, "boolName": "Met", "do_by_str": true, "str_name": "Nick", "str_cmp": "")");
    // An absent flag reads as 0 and takes the onFalse side. The has() checks below make sure that
    // asking for a key does not create it.
    vars().Refresh();
    EXPECT_EQ(fired(), (std::vector<std::string>{"false", "true", "refresh"}));
    EXPECT_FALSE(t.settings().has("Met")); // testing writes nothing
    EXPECT_FALSE(t.settings().has("Nick"));
}

TEST_F(ActionByVarTest, WithoutTestsRefreshFiresOnlyOnRefresh) {
    // With neither test switched on, onTrue and onFalse both stay silent; a test that is off must
    // not be taken for one that failed.
    load(R"("doByBool": false)");
    vars().Refresh();
    EXPECT_EQ(fired(), std::vector<std::string>{"refresh"});
}

TEST_F(ActionByVarTest, DoUpdateRefreshesOnEveryFrame) {
    load(R"("doUpdate": true, "doByBool": true, "boolName": "Met")");
    t.settings().setInt("Met", 1);
    // Three frames give three full rounds, each with the test's event ahead of the refresh. The
    // flag is read anew every time, so setting it after the load is enough.
    t.step(3);
    EXPECT_EQ(fired(), (std::vector<std::string>{"true", "refresh", "true", "refresh", "true", "refresh"}));
}

TEST(ActionByVar, CreationAndStartRefreshOnceEachWhenAsked) {
    // The rows separate the two moments: creation and start add one refresh each, and both
    // together make two.
    const std::pair<const char*, std::size_t> cases[] = {{R"("doAwake": false)", 0},
                                                         {R"("doAwake": true)", 1},
                                                         {R"("doStart": true)", 1},
                                                         {R"("doAwake": true, "doStart": true)", 2}};
    for (const auto& [fields, refreshes] : cases) {
        TestEngine t;
        t.load(actionScene(fields)); // creates and starts the scene's objects
        // Three frames pass before the count is read, so a refresh that wrongly repeated on each
        // frame would show up as extra entries.
        t.step(3);
        EXPECT_EQ(t.component<Counter>("log").received, std::vector<std::string>(refreshes, "refresh"))
            << fields;
    }
}

TEST_F(ActionByVarTest, WritesGoToTheKeyLastNamed) {
    load(R"("doByBool": true, "boolName": "Met")");
    vars().SetName("Language");
    vars().SetBool(1);
    EXPECT_EQ(t.settings().getInt("Language"), 1);
    // Refreshing has a side effect on writing: the flag test puts "Met" in place of "Language", so
    // the SetBool calls below go to "Met". Code that needs a certain key has to call SetName after
    // the last refresh.
    vars().Refresh(); // the flag test names its own key
    vars().SetBool(false);
    EXPECT_EQ(t.settings().getInt("Met"), 0);
    // A read of 0 alone would also fit a key that was never written; this shows that storing false
    // does create it.
    EXPECT_TRUE(t.settings().has("Met"));
    vars().SetBool(true);
    EXPECT_EQ(t.settings().getInt("Met"), 1);
    vars().SetName("Nick");
    vars().SetStr("Zhabka");
    EXPECT_EQ(t.settings().getString("Nick"), "Zhabka");
}

TEST_F(ActionByVarTest, IncIntCountsFromZeroOnAnAbsentKey) {
    load(R"("doByBool": false)");
    vars().IncInt("Visits");
    EXPECT_EQ(t.settings().getInt("Visits"), 1);
    vars().IncInt("Visits");
    EXPECT_EQ(t.settings().getInt("Visits"), 2);
}

TEST_F(ActionByVarTest, DoIfBoolFiresEvtOnlyForASetFlag) {
    load(R"("doByBool": false)");
    // The flag is absent here and 0 in the next call. Both count as not set, and nothing fires in
    // its place, neither onFalse nor onRefresh. Later the value 2 is enough to fire evt.
    vars().DoIfBool("Met");
    t.settings().setInt("Met", 0);
    vars().DoIfBool("Met");
    EXPECT_TRUE(fired().empty());
    t.settings().setInt("Met", 2);
    vars().DoIfBool("Met");
    EXPECT_EQ(fired(), std::vector<std::string>{"evt"});
}

// Scene data picks the form of SetBool by the argument it writes.
TEST_F(ActionByVarTest, SceneDataBindsBothFormsOfSetBool) {
    // The button's calls run in the order listed, so each SetName decides the key of the SetBool
    // after it. The number 2 has to arrive as 2; through the true-or-false form it would be stored
    // as 1. This scene has no counter, so it is loaded without the fixture's load().
    t.load(R"({"objects": [{"id": "vars", "components": [{"type": "ActionByVar"}]},
      {"id": "switch", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "@vars", "component": "ActionByVar", "op": "SetName", "arg": "Language"},
        {"target": "@vars", "component": "ActionByVar", "op": "SetBool", "arg": 2},
        {"target": "@vars", "component": "ActionByVar", "op": "SetName", "arg": "Sound"},
        {"target": "@vars", "component": "ActionByVar", "op": "SetBool", "arg": true}]}}]}]})");
    t.step();
    t.component<Button>("switch").tap();
    EXPECT_EQ(t.settings().getInt("Language"), 2);
    EXPECT_EQ(t.settings().getInt("Sound"), 1);
}

} // namespace
} // namespace toad
