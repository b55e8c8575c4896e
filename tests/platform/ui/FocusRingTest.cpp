// The focus ring, the keys and a controller's buttons over a small screen: a row of three
// controls, a list that scrolls, a bar, a back control, and a popup that covers it all.

#include "platform/ui/FocusRing.h"
#include "platform/app/FocusPause.h"
#include "platform/app/PlayerControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIRect.h"
#include "tests/support/TestEngine.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

// A control at the canvas's bottom-left corner (x, y), w by h, whose click writes its id to
// the log label.
std::string control(const std::string& id, int x, int y, int w, int h, const std::string& extra = "") {
    // The id is spliced into the JSON unescaped, so it must hold no quote or backslash. `extra` is
    // a run of JSON members placed ahead of onClick. The comma after it is added here, and only
    // when it is not empty, so it must not end in one. For example, control("left", 100, 600, 150,
    // 60) covers x 100..250, y 600..660.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}},
        {"type": "Image", "fields": {"color": "#808080"}},
        {"type": "Button", "fields": {)" +
           extra + (extra.empty() ? "" : ", ") +
           R"("onClick": [{"target": "@log", "component": "Label", "op": "SetText", "arg": ")" + id +
           R"("}]}}]})";
}

// A list row inside the list's content, `below` canvas units under its top.
std::string row(const std::string& id, int below) {
    // The minus sign is written here, so `below` must not be negative itself: row("row3", 300) is
    // placed at y -300 from the content's top. A row is 100 tall, so rows set 100 apart touch
    // without a gap.
    return R"({"id": ")" + id + R"(", "position": [0, -)" + std::to_string(below) + R"(], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                      "sizeDelta": [400, 100]}},
        {"type": "Image", "fields": {"color": "#a0a0a0"}},
        {"type": "Button", "fields": {"onClick": [{"target": "@log", "component": "Label", "op": "SetText",
                                                    "arg": ")" +
           id + R"("}]}}]})";
}

// Canvas y points up. The row of three at y 600; the list's viewport at y 200..500 shows rows 0
// to 2 of its five, row 3 and 4 below it; the bar at y 100; "back" at the bottom right; the
// popup, hidden, covers the screen with its OK in the middle.
std::string screen() {
    // Both "back" and the popup's "ok" carry the Back role, so the tests can tell which of the two
    // answers when the popup is up. The list's content is 500 tall, exactly its five rows, in a
    // viewport of 300, which leaves 200 to scroll.
    return R"({"objects": [
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "log", "components": [{"type": "UIRect"}, {"type": "Label"}]},
      )" + control("left", 100, 600, 150, 60) +
           ",\n" + control("middle", 400, 610, 150, 40) + ",\n" + control("right", 700, 600, 150, 60) +
           ",\n" +
           R"({"id": "view", "position": [100, 200], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [400, 300]}},
        {"type": "ScrollPanel", "fields": {"content": "@list", "horizontal": false}}],
        "children": [
        {"id": "list", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                        "sizeDelta": [400, 500]}}],
          "children": [)" +
           row("row0", 0) + "," + row("row1", 100) + "," + row("row2", 200) + "," + row("row3", 300) + "," +
           row("row4", 400) + R"(]}]},
      {"id": "bar", "position": [600, 100], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "sizeDelta": [300, 30]}},
        {"type": "Scrollbar", "fields": {"value": 0.5}}]},
      )" + control("back", 1100, 20, 150, 60, R"("role": "Back")") +
           R"(,
      {"id": "popup", "active": false, "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": "#00000080"}}],
        "children": [)" +
           control("ok", 560, 330, 160, 60, R"("role": "Back", "focusOnShow": true)") + R"(]}]}]})";
}

// GoogleTest builds a new fixture for each test, so what one test hides, switches off or scrolls
// never reaches the next. The ring is kept apart from the scene and is handed it on each call.
// After a test changes the scene, it must call refresh() or move() before it reads focused().
class Focus : public ::testing::Test {
  protected:
    void SetUp() override { t.load(screen()); }

    // Collects the targets anew on each call, so it shows what the test has just hidden or
    // switched off, whatever the ring is on. Rows, the bar and the view have no name in the JSON,
    // so the comparisons count on an object's name being its id there.
    std::vector<std::string> order() {
        std::vector<std::string> ids;
        for (const FocusRing::Target& target : FocusRing::targetsOf(t.scene())) {
            ids.push_back(target.control->object().name());
        }
        return ids;
    }
    std::string focused() const {
        const Component* c = ring.focused();
        return c == nullptr ? "(none)" : c->object().name();
    }
    // This is a copy taken at the time of the call, so it has to be read again after a scroll.
    Rect canvasRect(const std::string& id) { return t.component<UIRect>(id).canvasRect(); }

    TestEngine t;
    FocusRing ring;
};

TEST_F(Focus, TheRingGoesInReadingOrderOverWhatAPointerCouldPress) {
    // The middle control sits a little higher than its neighbours and still reads in their row;
    // rows 3 and 4 lie below the list's viewport and are still in the list's place.
    EXPECT_EQ(order(), (std::vector<std::string>{"left", "middle", "right", "row0", "row1", "row2", "row3",
                                                 "row4", "bar", "back"}));
    t.object("popup").setActive(true);
    EXPECT_EQ(order(), (std::vector<std::string>{"ok"})) << "under the popup nothing else is reached";
    t.object("popup").setActive(false);
    t.component<Button>("middle").interactable = false;
    t.object("right").setActive(false);
    // With the middle control off and the right one hidden, the first row moves up from index 3 to
    // index 1.
    EXPECT_EQ(order()[1], "row0") << "controls that are off or hidden are skipped";
}

TEST_F(Focus, ArrowsGoToTheNearestControlThatWayAndTabWrapsRound) {
    ring.show(t.scene());
    EXPECT_EQ(focused(), "left");
    struct Case {
        FocusRing::Move move;
        const char* to;
    };
    // The cases form one walk: each move starts where the one before it ended, so their order
    // matters. From row2 the bar at x 600 is nearer to the right than "back" at x 1100. Up from
    // the bar finds "right", since x 700..850 lies within the bar's 600..900. The second Up has
    // nothing above it and stays put. Previous follows the reading order instead of a direction.
    const Case cases[] = {
        {FocusRing::Move::Right, "middle"}, {FocusRing::Move::Down, "row0"},
        {FocusRing::Move::Down, "row1"},    {FocusRing::Move::Down, "row2"},
        {FocusRing::Move::Right, "bar"},    {FocusRing::Move::Up, "right"},
        {FocusRing::Move::Up, "right"},     {FocusRing::Move::Previous, "middle"},
    };
    for (const Case& c : cases) {
        ring.move(t.scene(), c.move);
        EXPECT_EQ(focused(), c.to);
    }
    // "back" is the last target in reading order, so one Next from here has to wrap.
    ring.focus(t.scene(), t.component<Button>("back"));
    ring.move(t.scene(), FocusRing::Move::Next);
    EXPECT_EQ(focused(), "left") << "Tab past the last control comes back to the first";
}

TEST_F(Focus, AListRowOutOfViewScrollsIntoViewWhenTheRingReachesIt) {
    // The viewport itself stays still while its content moves, so one reading serves for both
    // rows.
    const Rect view = canvasRect("view");
    ring.show(t.scene());
    ring.focus(t.scene(), t.component<Button>("row2"));
    EXPECT_FLOAT_EQ(t.object("list").localPosition().y, 0) << "a row in view does not scroll";
    for (const char* below : {"row3", "row4"}) {
        ring.move(t.scene(), FocusRing::Move::Down);
        ASSERT_EQ(focused(), below);
        // Read after the move, so it includes the scroll: row3 starts at y 100..200 and has to
        // rise by 100 to sit at 200..300, just inside the viewport's bottom edge. The 0.01 allows
        // for float rounding.
        const Rect r = canvasRect(below);
        EXPECT_GE(r.y, view.y - 0.01f) << below;
        EXPECT_LE(r.max().y, view.max().y + 0.01f) << below;
    }
    // This is the full 500 - 300 of scroll, reached when the last row rests on the viewport's
    // bottom edge.
    EXPECT_FLOAT_EQ(t.object("list").localPosition().y, 200);
    const auto ringRect = ring.ringRect(t.scene());
    ASSERT_TRUE(ringRect);
    EXPECT_GE(ringRect->y, view.y) << "the ring is cut off at the list's edge like the row";
}

TEST_F(Focus, APopupTakesTheRingAndGivesItBackWhenItCloses) {
    ring.show(t.scene());
    ring.focus(t.scene(), t.component<Button>("row1"));
    t.object("popup").setActive(true);
    // Showing the popup does not move the ring by itself; refresh() is what makes it look at the
    // scene again. The same holds after the popup is hidden, when it returns to the row it held
    // before.
    ring.refresh(t.scene());
    EXPECT_EQ(focused(), "ok");
    t.object("popup").setActive(false);
    ring.refresh(t.scene());
    EXPECT_EQ(focused(), "row1");

    // A row that goes stays in its list: the ring takes the row now nearest. A control that goes
    // for good elsewhere leaves the ring resting, so Enter presses nothing by chance; the next
    // key puts it on what is nearest.
    t.object("row1").setActive(false);
    ring.refresh(t.scene());
    // row0 and row2 both lie 100 from row1, one above and one below, so either is a right answer.
    EXPECT_TRUE(focused() == "row0" || focused() == "row2") << focused();
    ring.focus(t.scene(), t.component<Button>("middle"));
    t.object("middle").setActive(false);
    ring.refresh(t.scene());
    EXPECT_EQ(focused(), "(none)");
    // The ring has no focused control now, yet it still knows the place it left: the middle
    // control's bottom edge was at y 610 and row0's top is at y 500.
    ring.move(t.scene(), FocusRing::Move::Down);
    EXPECT_EQ(focused(), "row0") << "the nearest to where the middle control was";
}

TEST_F(Focus, AListWithNothingToPressTakesTheRingAndScrollsToItsEnd) {
    // While its rows can be pressed, the list is no stop of its own. Switching off all five makes
    // the viewport a target in their place.
    for (const char* id : {"row0", "row1", "row2", "row3", "row4"}) {
        t.component<Button>(id).interactable = false;
    }
    ASSERT_EQ(order()[3], "view") << "the list reads where it shows";
    ring.show(t.scene());
    ring.focus(t.scene(), t.component<ScrollPanel>("view"));
    // 500 of content in a view of 300: 200 to scroll, in steps, then the ring goes on down.
    for (float expected : {60.0f, 120.0f, 180.0f, 200.0f}) {
        // Each press scrolls by 60 until the last, which has only 20 left. The ring must stay on
        // the list for that short step too, or the end of the content would be passed over.
        ring.move(t.scene(), FocusRing::Move::Down);
        EXPECT_FLOAT_EQ(t.object("list").localPosition().y, expected);
        EXPECT_EQ(focused(), "view");
    }
    ring.move(t.scene(), FocusRing::Move::Down);
    EXPECT_EQ(focused(), "bar");
}

TEST_F(Focus, LeftAndRightMoveAFocusedBarWithinItsEnds) {
    Scrollbar& bar = t.component<Scrollbar>("bar");
    ring.focus(t.scene(), bar);
    ring.move(t.scene(), FocusRing::Move::Left);
    EXPECT_NEAR(bar.value, 0.4f, 1e-5f);
    // From 0.4, steps of 0.1 reach the end before the eight presses are used up. The presses left
    // over must neither push the value past 1 nor carry the ring off the bar.
    for (int i = 0; i < 8; ++i) {
        ring.move(t.scene(), FocusRing::Move::Right);
    }
    EXPECT_FLOAT_EQ(bar.value, 1);
    EXPECT_EQ(focused(), "bar");
    ring.move(t.scene(), FocusRing::Move::Up);
    EXPECT_EQ(focused(), "right") << "up and down leave the bar, for the control straight above";

    // A standing bar moves with up and down until its end, then the ring goes on.
    bar.vertical = true;
    // From 0.85 the first Up gives 0.95 and the second is cut short at 1, still on the bar. Only
    // the third, which can no longer change the value, moves the ring.
    bar.value = 0.85f;
    ring.focus(t.scene(), bar);
    ring.move(t.scene(), FocusRing::Move::Up);
    EXPECT_FLOAT_EQ(bar.value, 0.95f);
    ring.move(t.scene(), FocusRing::Move::Up);
    EXPECT_FLOAT_EQ(bar.value, 1);
    EXPECT_EQ(focused(), "bar");
    ring.move(t.scene(), FocusRing::Move::Up);
    EXPECT_EQ(focused(), "right");
}

// The keys through PlayerControls, as the game's frame loop feeds them.
class Keys : public Focus {
  protected:
    // Plays one whole frame: the input frame opens, the key goes down within it, the controls read
    // it, and the key comes up again so that the next call is a fresh press. Tests that look at
    // the input while the key is still down write these steps out themselves.
    void press(Key key) {
        t.engine().input().beginFrame();
        t.engine().input().keyDown(key);
        controls.beforeFrame(t.engine(), pause);
        t.engine().input().keyUp(key);
    }
    void padPress(PadButton b) {
        t.engine().input().beginFrame();
        t.engine().input().padDown(b);
        controls.beforeFrame(t.engine(), pause);
        t.engine().input().padUp(b);
    }
    // The label starts out empty and keeps the id of the last control clicked, so an earlier click
    // still shows here until another replaces it.
    std::string clicked() { return t.component<Label>("log").text; }

    // PlayerControls has a ring of its own, and that is the one these tests follow, through
    // controls.ring() and controls.ringRect(), not the one inherited from Focus.
    PlayerControls controls;
    FocusPause pause;
};

TEST_F(Keys, EnterFirstShowsTheRingThenPressesWhatItIsOn) {
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicked(), "") << "the first key only shows where the ring is";
    EXPECT_TRUE(controls.ringRect(t.scene()));
    // The ring came up on "left", so one step right puts it on "middle". It is already showing, so
    // the Return after that presses.
    press(SDL_SCANCODE_RIGHT);
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicked(), "middle");
    padPress(PadButton::Right);
    padPress(PadButton::South);
    EXPECT_EQ(clicked(), "right") << "the d-pad moves the ring and the south button presses";
    controls.pointerUsed();
    EXPECT_FALSE(controls.ringRect(t.scene())) << "a pointer hides the ring";
}

TEST_F(Keys, TheFirstKeyShowsTheRingAndStillGoesToTheRide) {
    // Space is left down here, so the checks below see the input just as beforeFrame() hands it on
    // to the game.
    t.engine().input().beginFrame();
    t.engine().input().keyDown(Input::space());
    controls.beforeFrame(t.engine(), pause);
    EXPECT_TRUE(controls.ringRect(t.scene())) << "keys are in use: the ring shows";
    EXPECT_EQ(clicked(), "");
    EXPECT_TRUE(t.engine().input().pressedThisFrame(Input::space())) << "a held Space still starts the ride";
}

TEST_F(Keys, SpacePressesTheFocusedControlAndNothingElseHearsIt) {
    // This first key only brings the ring up on "left". Without it, Space would be the first key
    // and would go on to the ride, as in the test above.
    press(SDL_SCANCODE_DOWN);
    t.engine().input().beginFrame();
    t.engine().input().keyDown(Input::space());
    controls.beforeFrame(t.engine(), pause);
    EXPECT_EQ(clicked(), "left");
    // No keyUp was sent, so Space can read as not held only because beforeFrame() took it out of
    // the input. Otherwise one press would both click the control and act in the ride.
    EXPECT_FALSE(t.engine().input().held(Input::space())) << "the control took Space";
    EXPECT_FALSE(t.engine().input().pressedThisFrame(Input::space()));
}

TEST_F(Keys, WhileTheRingRestsSpaceAndTheSouthButtonAreTheRidesAlone) {
    // The list's rows go with "view" below, since they are its children, so nothing is left to
    // focus.
    for (const char* id : {"left", "middle", "right", "back"}) {
        t.object(id).setActive(false);
    }
    t.object("view").setActive(false);
    t.object("bar").setActive(false);
    press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(controls.ring().focused(), nullptr) << "nothing to focus in the bare ride";
    // The south button has to arrive as Space, so both rounds ask the same question of the input.
    for (bool pad : {false, true}) {
        t.engine().input().beginFrame();
        if (pad) {
            t.engine().input().padDown(PadButton::South);
        } else {
            t.engine().input().keyDown(Input::space());
        }
        controls.beforeFrame(t.engine(), pause);
        EXPECT_TRUE(t.engine().input().pressedThisFrame(Input::space())) << pad;
        // Clears the key or button of this round, so a Space left over from the keyboard cannot
        // make the controller's round pass.
        t.engine().input().releaseAll();
    }
    // A popup over the ride takes the ring, and Space with it.
    t.object("popup").setActive(true);
    // No other key comes between the popup showing and this press, so a single beforeFrame() has
    // to put the ring on "ok" and click it.
    t.engine().input().beginFrame();
    t.engine().input().padDown(PadButton::South);
    controls.beforeFrame(t.engine(), pause);
    EXPECT_EQ(clicked(), "ok");
    EXPECT_FALSE(t.engine().input().held(Input::space()));
}

TEST_F(Keys, EscapeGoesBackFromWhatIsOnTopAndPausesTheRide) {
    t.object("popup").setActive(true);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(clicked(), "ok") << "the popup's answer, not the screen's back under it";
    t.object("popup").setActive(false);
    padPress(PadButton::East);
    EXPECT_EQ(clicked(), "back");

    // With "back" gone no Back control is left to answer Escape, and "left" becomes the ride's own
    // control. The others are still up, which is enough to keep the ride from pausing.
    t.object("back").setActive(false);
    t.component<Button>("left").role = ButtonRole::Action;
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(pause.paused()) << "with controls up (a dialogue), Escape does not pause the ride";
    // "left" stays active on purpose: an Action control does not count as something in the way, so
    // what remains is the bare ride.
    for (const char* id : {"middle", "right", "view", "bar"}) {
        t.object(id).setActive(false);
    }
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(pause.paused()) << "in the bare ride Escape pauses it";
    // A true result means the pause used up this press to resume, so running() has to hold right
    // after it.
    EXPECT_TRUE(pause.pressed()) << "and the next key resumes";
    EXPECT_TRUE(pause.running());
    padPress(PadButton::Start);
    EXPECT_TRUE(pause.paused()) << "a controller's start button pauses anywhere";
}

} // namespace
} // namespace toad

namespace toad {
namespace {

TEST(QuitQuestion, EscapeOnTheMenuAsksAndTheRingStartsOnNo) {
    testing::TestEngine t;
    t.loadScene("Main");
    t.step();
    PlayerControls controls;
    FocusPause pause;
    // Unlike the fixture's press(), this also steps the engine, so the scene has acted on the key
    // before the next check or press.
    const auto press = [&](Key key) {
        t.engine().input().beginFrame();
        t.engine().input().keyDown(key);
        controls.beforeFrame(t.engine(), pause);
        t.engine().input().keyUp(key);
        t.step();
    };
    press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(t.object("quitPanel").activeInHierarchy());
    // Resting on No means that Enter pressed by reflex does not end the game.
    EXPECT_EQ(controls.ring().focused(), t.object("QuitNoButton").getComponent<Button>());
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(t.object("quitPanel").activeInHierarchy()) << "Escape again answers No";
    EXPECT_FALSE(t.engine().quitRequested());
    // The last Escape closed the panel, so it has to be opened again first. The ring is then on
    // No, Left takes it to the answer that quits, and Return presses that.
    press(SDL_SCANCODE_ESCAPE);
    press(SDL_SCANCODE_LEFT);
    press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(t.engine().quitRequested());
}

} // namespace
} // namespace toad

namespace toad {
namespace {

TEST_F(Focus, WhileTheRidesControlShowsAPressOnNothingElsePressesIt) {
    Button& action = t.component<Button>("left");
    action.role = ButtonRole::Action;
    PointerInput pointers;
    // No control lies at (1000, 400), and "left" itself is far away at x 100..250, so the press
    // can only have reached it through its Action role.
    pointers.pointerDown(t.scene(), 0, {1000, 400});
    EXPECT_TRUE(action.isPressed()) << "the whole game area is the action button";
    pointers.pointerUp(0, {1000, 400});
    EXPECT_FALSE(action.isPressed());

    // (475, 630) is the centre of "middle". A control under the pointer goes ahead of the Action
    // control, or pressing it would set off the ride's action as well.
    pointers.pointerDown(t.scene(), 0, {475, 630});
    EXPECT_FALSE(action.isPressed()) << "another control takes its own press";
    EXPECT_TRUE(t.component<Button>("middle").isPressed());
    pointers.pointerUp(0, {475, 630});
}

} // namespace
} // namespace toad
