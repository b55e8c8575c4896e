// Keys and controller buttons as the game reads them.

#include "platform/input/Input.h"
#include "platform/input/GamePads.h"

#include <gtest/gtest.h>

#include <string>

namespace toad {
namespace {

// Space has two sources here, the key and the pad's South button, which act as one control. It
// goes down with the first source and up with the last, so a second source joining makes no new
// press and the first one leaving makes no release.
TEST(Input, TheSouthButtonIsTheActionButtonAsSpaceIs) {
    Input input;
    input.padDown(PadButton::South);
    EXPECT_TRUE(input.pressedThisFrame(Input::space()));
    // Clears the press the pad made, so the check after the key goes down sees only what the key
    // adds.
    input.beginFrame();
    input.keyDown(Input::space());
    EXPECT_FALSE(input.pressedThisFrame(Input::space())) << "already held by the pad";
    input.padUp(PadButton::South);
    EXPECT_TRUE(input.held(Input::space())) << "held until the last of the two lets go";
    input.keyUp(Input::space());
    EXPECT_FALSE(input.held(Input::space()));
    EXPECT_TRUE(input.releasedThisFrame(Input::space()));
}

TEST(Input, ASwallowedKeyStaysUnheardUntilItComesDownAgain) {
    Input input;
    input.keyDown(Input::space());
    // Drops the hold and this frame's press at once, and the key up in the next frame stays silent
    // as well.
    input.swallow(Input::space());
    EXPECT_FALSE(input.held(Input::space()));
    EXPECT_FALSE(input.pressedThisFrame(Input::space()));
    input.beginFrame();
    input.keyUp(Input::space());
    EXPECT_FALSE(input.releasedThisFrame(Input::space()));
    input.keyDown(Input::space());
    EXPECT_TRUE(input.pressedThisFrame(Input::space()));
}

} // namespace
} // namespace toad

namespace toad {
namespace {

// SDL's virtual joystick stands for a pad plugged in: its presses come back as a real pad's do.
TEST(GamePads, AControllerComesItsButtonsAndStickPlayAndItsGoingIsNoticed) {
    std::string error;
    auto pads = GamePads::start(error);
    ASSERT_NE(pads, nullptr) << error;
    Input input;
    ASSERT_TRUE(pads->attachVirtual(error)) << error;
    pads->pump(input);
    EXPECT_EQ(pads->connected(), 1);

    pads->setVirtual(PadButton::South, true);
    pads->pump(input);
    EXPECT_TRUE(input.held(Input::space())) << "south is the action button";
    // Three readings trace the stick's two thresholds: 0.8 presses Right, 0.4 does not let it go,
    // 0.1 does. The gap keeps a stick resting near one edge from flickering.
    pads->setVirtualStick(0.8f, 0);
    pads->pump(input);
    EXPECT_TRUE(input.padPressedThisFrame(PadButton::Right)) << "the stick pushed right is the d-pad's right";
    input.beginFrame();
    pads->setVirtualStick(0.4f, 0);
    pads->pump(input);
    EXPECT_TRUE(input.padHeld(PadButton::Right)) << "not back until under a third";
    pads->setVirtualStick(0.1f, 0);
    pads->pump(input);
    EXPECT_FALSE(input.padHeld(PadButton::Right));

    EXPECT_FALSE(pads->takeLost());
    // South was never set back to up, so the release of space has to come from the pad's removal
    // alone.
    pads->detachVirtual();
    pads->pump(input);
    EXPECT_EQ(pads->connected(), 0);
    EXPECT_TRUE(pads->takeLost());
    EXPECT_FALSE(input.held(Input::space())) << "what a pad that went held is let go";
}

} // namespace
} // namespace toad
