#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

TEST(InputScript, AControlsNameIsTheRestOfTheLineSpacesIncluded) {
    std::string error;
    const auto script =
        InputScript::parse("5 tap Load:Cactus water#0  \n9 press MapButton\n12 up Space\n", "in.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 4u);
    EXPECT_EQ(script->eventsAt(5)[0].target, "Load:Cactus water#0");
    EXPECT_EQ(script->eventsAt(6)[0].target, "Load:Cactus water#0");
    EXPECT_EQ(script->eventsAt(9)[0].target, "MapButton");
}

TEST(InputScript, AKeyEventWithMoreThanOneWordIsRefusedNamingTheLine) {
    std::string error;
    EXPECT_FALSE(InputScript::parse("1 down Space\n2 down Space Bar\n", "in.txt", error));
    EXPECT_EQ(error.rfind("in.txt:2: ", 0), 0u) << error;
    EXPECT_FALSE(InputScript::parse("3 tap   \n", "in.txt", error));
    EXPECT_EQ(error.rfind("in.txt:1: ", 0), 0u) << error;
}

} // namespace
} // namespace toad
