// The wind hint of the run scene: shown once per install, pausing the game until it is closed.

#include "interface/Tutorial.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// Checks that a hint appears once, stops game time while it is up and lets time run again when
// closed. tryShow() looks at the stored key, and if the hint may show, it opens the panel, sets
// the time scale to 0 and stores 1; the close button hides the panel and sets the scale to 1.
// Since the mark lives in the settings, it outlasts a scene reload within one engine, and a test
// that needs an unseen hint takes a new engine or stores another value. The last test runs the
// same checks on whole screens.
constexpr const char* kSeenKey = "tutorial_wind";

class Hints : public ::testing::Test {
  protected:
    // The argument is a list of JSON objects placed inside the array, so several need commas
    // between them. Gravity is zero so that bodies added by a test stay where they are put.
    void load(const std::string& objects = "") {
        t.load(R"({"physics": {"gravity": [0, 0]}, "include": ["parts/MainHints.json"], "objects": [)" +
               objects + "]}");
        t.step();
    }
    Tutorial& hint() { return t.component<Tutorial>("windHint"); }
    bool visible() { return t.object("windHintPanel").activeInHierarchy(); }
    float timeScale() { return t.engine().time().timeScale; }
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    long linesWith(const std::string& line) {
        return std::count(t.logLines().begin(), t.logLines().end(), line);
    }
    void close() { t.component<Button>("TutorialCloseButton").tap(); }

    TestEngine t;
};

TEST_F(Hints, TheHintShowsOncePausingTheGameUntilItIsClosed) {
    load();
    EXPECT_FALSE(visible());
    hint().tryShow();
    EXPECT_TRUE(visible());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(t.settings().getInt(kSeenKey), 1);

    const double before = t.engine().time().sinceLoad;
    t.step(30);
    // Exact comparison of the doubles works because at scale 0 nothing is added to the clock in
    // those 30 frames.
    EXPECT_EQ(t.engine().time().sinceLoad, before) << "game time stands while the hint is up";

    close();
    EXPECT_FALSE(visible());
    EXPECT_EQ(timeScale(), 1);
    hint().tryShow();
    EXPECT_FALSE(visible());
    EXPECT_EQ(timeScale(), 1);
    // DA is logged by each tryShow(), also by the one that shows nothing, so two calls give two
    // lines but only one Pause Game.
    EXPECT_EQ(linesWith("DA"), 2);
    EXPECT_EQ(linesWith("Pause Game"), 1);
    EXPECT_EQ(linesWith("Resume Game"), 1);
}

TEST_F(Hints, OnlyAStoredOneMeansSeen) {
    struct Case {
        int stored;
        bool shows;
    };
    // 0 and 2 both show the hint and are then overwritten with 1, so the check on the key gives 1
    // for the three cases alike.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
        t.settings().setInt(kSeenKey, c.stored);
        load();
        hint().tryShow();
        EXPECT_EQ(visible(), c.shows) << "stored " << c.stored;
        EXPECT_EQ(t.settings().getInt(kSeenKey), 1);
        // The cases that show the hint never close it, which leaves the scale at 0; this sets it
        // back before the next one.
        t.engine().setTimeScale(1);
    }
}

TEST_F(Hints, HidingAlwaysResumesAtFullSpeed) {
    load();
    t.engine().setTimeScale(0.5f);
    // hide() does not look at whether the hint is up: it sets the scale to 1 even from 0.5.
    hint().hide(); // without a show
    EXPECT_EQ(timeScale(), 1);
    t.engine().setTimeScale(0.5f);
    hint().show();
    // show() opens the hint without tryShow()'s look at the stored key.
    EXPECT_EQ(timeScale(), 0);
    close();
    EXPECT_EQ(timeScale(), 1) << "not the 0.5 it had before";
}

TEST_F(Hints, TheFirstWindShowsTheHintAndLaterWindsDoNot) {
    load(R"({"id": "toad", "tag": "Player", "position": [-500, 0], "components": [
          {"type": "RigidBody2D", "fields": {"gravityScale": 6}}, {"type": "CircleCollider2D", "fields": {"radius": 1}},
          {"type": "ZhabaController", "fields": {"isPlaying": true}}]},
        {"id": "wind", "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [100, 100]}},
          {"type": "Wind", "fields": {"velocity": 40, "customRotDir": [1, 1]}}]})");
    // The toad loads at x = -500, far from the wind's 100 by 100 box, so the step inside load()
    // sets nothing off. Moving it to the centre now makes the contact happen in the steps below.
    t.object("toad").setPosition({0, 0});
    t.step(3, 0.02f);
    EXPECT_TRUE(visible());
    EXPECT_EQ(timeScale(), 0);
    close();
    // The toad is still inside the wind, so tryShow() is called again with the key already stored.
    t.step(3, 0.02f);
    EXPECT_EQ(timeScale(), 1) << "the wind asks again, but the hint has been seen";
    EXPECT_EQ(linesWith("Pause Game"), 1);
    // More than one DA proves that the wind did ask again; without this the single pause could
    // also mean it never did.
    EXPECT_GT(linesWith("DA"), 1);
}

// Where a hint's box stands on the 1280x720 canvas.
Vec2 centreOf(TestEngine& t, const char* box) {
    return t.component<UIRect>(box).canvasRect().centre();
}

TEST_F(Hints, TheWindHintStandsInTheMiddleOfTheScreen) {
    load();
    hint().tryShow();
    EXPECT_EQ(centreOf(t, "popupBox"), (Vec2{640, 360})) << "the popup, as the hint should be";
    EXPECT_EQ(centreOf(t, "windHintBox"), (Vec2{640, 360}));
}

// The first map, cargo screen and task board each explain themselves once, in the middle of the
// screen, and a screen left while its hint is up leaves the game running on the next one.
TEST(ScreenHints, EachDeliveryScreenExplainsItselfOnItsFirstVisit) {
    for (const char* screen : {"Map", "Cargo", "Tasks"}) {
        SCOPED_TRACE(screen);
        // A new engine for each screen, so a hint seen on one cannot hide another's.
        TestEngine t;
        t.loadScene(screen);
        t.step();
        EXPECT_TRUE(t.object("screenHintPanel").activeInHierarchy());
        EXPECT_EQ(t.engine().time().timeScale, 0);
        EXPECT_EQ(centreOf(t, "screenHintBox"), (Vec2{640, 360}));
        t.component<Button>("TutorialCloseButton").tap();
        EXPECT_EQ(t.engine().time().timeScale, 1);

        // Same engine, so the stored mark is still there and the second visit finds the hint seen.
        t.loadScene(screen);
        t.step();
        EXPECT_FALSE(t.object("screenHintPanel").activeInHierarchy()) << "once per install";
    }
    TestEngine t;
    t.loadScene("Map");
    t.step();
    // Asserts that time really stands before the scene changes; otherwise the final check for 1
    // would pass without proving anything.
    ASSERT_EQ(t.engine().time().timeScale, 0);
    // The hint is left open on purpose, so the scale must return to 1 through the scene change and
    // not through the close button.
    t.loadScene("Main");
    t.step();
    EXPECT_EQ(t.engine().time().timeScale, 1);
}

} // namespace
} // namespace toad
