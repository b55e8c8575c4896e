// The popup of the run scene's hints: messages shown one at a time in the order they came, as the
// player confirms them with the OK control.

#include "interface/Popup.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// The hints part of the run scene, and a control composing a message the way scene data does.
const char* const kHintsScene = R"({"include": ["parts/MainHints.json"], "objects": [
    {"id": "composer", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "@popup", "component": "Popup", "op": "setTitle", "arg": "Too heavy"},
      {"target": "@popup", "component": "Popup", "op": "setDesctiption", "arg": "Unload something first."},
      {"target": "@popup", "component": "Popup", "op": "show"}]}}]}]})";

class Popups : public ::testing::Test {
  protected:
    void SetUp() override {
        t.load(kHintsScene);
        t.step();
    }
    Popup& popup() { return t.component<Popup>("popup"); }
    bool visible() { return t.object("popupPanel").activeInHierarchy(); }
    std::string title() { return t.component<Label>("popupTitle").text; }
    std::string description() { return t.component<Label>("popupDescription").text; }
    void tapOk() { t.component<Button>("PopupOkButton").tap(); }

    TestEngine t;
};

TEST_F(Popups, StartsHiddenAndStaysFindableByItsTag) {
    EXPECT_FALSE(visible());
    EXPECT_FALSE(popup().isDisplaying());
    EXPECT_EQ(t.scene().findWithTag("Popup"), &t.object("popup"));
}

TEST_F(Popups, MessagesShowOneByOneInTheOrderTheyCame) {
    popup().show("First", "one");
    popup().show("Second", "two"); // in the same frame as the first
    popup().show("Third", "three");
    EXPECT_TRUE(visible());
    EXPECT_EQ(title(), "First");
    EXPECT_EQ(popup().waitingCount(), 2u);

    const char* const next[][2] = {{"Second", "two"}, {"Third", "three"}};
    for (const auto& message : next) {
        tapOk();
        t.step();
        EXPECT_TRUE(visible());
        EXPECT_EQ(title(), message[0]);
        EXPECT_EQ(description(), message[1]);
    }
    tapOk();
    EXPECT_FALSE(visible());
    EXPECT_FALSE(popup().isDisplaying());
    EXPECT_EQ(popup().waitingCount(), 0u);

    popup().show("Fourth", "four"); // nothing on screen: shown at once
    EXPECT_TRUE(visible());
    EXPECT_EQ(title(), "Fourth");
    EXPECT_EQ(popup().waitingCount(), 0u);
}

TEST_F(Popups, OkClickWithNothingWaitingLeavesTheNextMessageFreeToShow) {
    popup().okClick();
    EXPECT_FALSE(popup().isDisplaying());
    popup().show("A", "");
    popup().okClick(); // the box itself is hidden by the OK control, not by okClick
    EXPECT_FALSE(popup().isDisplaying());
    popup().show("B", "");
    EXPECT_EQ(title(), "B");
    EXPECT_EQ(popup().waitingCount(), 0u);
}

TEST_F(Popups, SceneDataComposesAMessageAndShowsIt) {
    popup().show("Busy", "");
    t.component<Button>("composer").tap();
    EXPECT_EQ(title(), "Busy");
    tapOk();
    EXPECT_EQ(title(), "Too heavy");
    EXPECT_EQ(description(), "Unload something first.");
}

TEST_F(Popups, EmptyAndLongTextsAreShownUnchanged) {
    const std::string longText(2000, 'z');
    popup().show("", longText);
    EXPECT_EQ(title(), "");
    EXPECT_EQ(description(), longText);
}

} // namespace
} // namespace toad
