// The on-screen control with press, hold, release and quick second press events.

#include "interface/ProButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "tests/support/Counter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::Counter;
using testing::TestEngine;

// Checks which events a press-and-hold control fires and in what order. The event lists call the
// same op on one Counter, which keeps the strings it is given, so a test reads the whole sequence
// from a single vector. Most tests let time pass with engine steps and then press and release the
// Button directly; the mouse and touch test goes through PointerInput instead. Whether a press is
// quick depends on the time that has passed, so the wait before a press is part of the case.
constexpr const char* kControlScene = R"({"objects": [{"id": "log", "components": [{"type": "Counter"}]},
  {"id": "control", "components": [{"type": "Button"}, {"type": "ProButton", "fields": {
    "stEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "st"}],
    "whileEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "while"}],
    "endEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "end"}],
    "doubEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "doub"}]}}]}]})";

using Fired = std::vector<std::string>;

class ProButtonTest : public ::testing::Test {
  protected:
    ProButtonTest() { t.load(kControlScene); }
    // A press and a release in the same frame, as a quick tap.
    Fired tap() {
        // The log builds up over the whole test; clearing it here leaves the events of this tap
        // alone in the result.
        fired().clear();
        button().press();
        button().release();
        return fired();
    }
    Button& button() { return t.component<Button>("control"); }
    // Gives a reference to the Counter's own list, so tap() can empty it; tap() itself returns a
    // copy that later events don't change.
    Fired& fired() { return t.component<Counter>("log").received; }
    TestEngine t;
};

TEST_F(ProButtonTest, APressSoonAfterTheControlAppearsCountsAsASecondPress) {
    t.step(5); // 0.083 s
    EXPECT_EQ(tap(), (Fired{"st", "doub", "end"}));
}

// A quick press adds doub after st and does not replace it, and end still follows.
TEST_F(ProButtonTest, ASecondPressAtFiftyMillisecondsIsQuickAndAtTwoHundredIsNot) {
    // One second gets past the time just after loading, when even a first press counts as quick.
    t.stepSeconds(1);
    EXPECT_EQ(tap(), (Fired{"st", "end"}));
    t.stepSeconds(0.05f);
    EXPECT_EQ(tap(), (Fired{"st", "doub", "end"}));
    t.stepSeconds(0.2f);
    EXPECT_EQ(tap(), (Fired{"st", "end"}));
    t.stepSeconds(0.2f);
    EXPECT_EQ(tap(), (Fired{"st", "end"}));
}

TEST_F(ProButtonTest, WhileHeldEveryFrameFiresWhileEVAndTheReleaseFiresEndEVOnce) {
    t.stepSeconds(1);
    button().press();
    EXPECT_TRUE(t.component<ProButton>("control").state);
    // Four held frames give four while entries: the press itself adds none, and the three frames
    // after the release add nothing.
    t.step(4);
    button().release();
    EXPECT_FALSE(t.component<ProButton>("control").state);
    t.step(3);
    EXPECT_EQ(fired(), (Fired{"st", "while", "while", "while", "while", "end"}));
}

TEST_F(ProButtonTest, ResetTimersMakesTheNextPressQuick) {
    t.stepSeconds(1);
    // After a second's wait a tap would give st and end alone. The reset puts the control back to
    // how it is just after loading, so a press two frames (0.033 s) later is quick.
    t.component<ProButton>("control").ResetTimers();
    t.step(2);
    EXPECT_EQ(tap(), (Fired{"st", "doub", "end"}));
}

// The mouse and a finger press and release it through the on-screen controls like any button.
TEST(ProButton, MouseAndTouchPressAndReleaseIt) {
    TestEngine t;
    // Only stEV and endEV are wired, so held frames and quick presses leave no trace in this log.
    t.load(R"({"objects": [{"id": "log", "components": [{"type": "Counter"}]},
      {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "control", "components": [{"type": "UIRect", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image"},
          {"type": "Button"}, {"type": "ProButton", "fields": {
            "stEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "st"}],
            "endEV": [{"target": "@log", "component": "Counter", "op": "TakeString", "arg": "end"}]}}]}]}]})");
    t.stepSeconds(1);
    PointerInput pointers;
    // The control is 200 by 200 around this point, from (540, 260) to (740, 460), so the release
    // at (0, 0) falls outside it.
    const Vec2 centre{640, 360};
    for (int pointer : {-1, 3}) { // the mouse, a finger
        pointers.pointerDown(t.scene(), pointer, centre);
        EXPECT_TRUE(t.component<ProButton>("control").state);
        pointers.pointerUp(pointer, {0, 0}); // released away from it: no click, still a release
        EXPECT_FALSE(t.component<ProButton>("control").state);
        t.stepSeconds(0.5f);
    }
    EXPECT_EQ(t.component<Counter>("log").received, (Fired{"st", "end", "st", "end"}));
}

TEST(ProButton, AnObjectWithoutAButtonIsAFaultOfTheSceneData) {
    TestEngine t;
    t.load(R"({"objects": [{"id": "bare", "components": [{"type": "ProButton"}]}]})");
    std::vector<std::string> faults;
    t.component<ProButton>("bare").reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("'bare': ProButton has no Button"), std::string::npos) << faults[0];
}

} // namespace
} // namespace toad
