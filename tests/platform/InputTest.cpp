// Keys and controller buttons as the game reads them.

#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

TEST(Input, TheSouthButtonIsTheActionButtonAsSpaceIs) {
    Input input;
    input.padDown(PadButton::South);
    EXPECT_TRUE(input.pressedThisFrame(Input::space()));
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
