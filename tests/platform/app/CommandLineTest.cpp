/*
 * A table of argument lists goes through CommandLine::parse, and each row says whether the list is
 * accepted or which words its refusal must contain. A refusal must also keep the raw escape byte
 * out of its text, since a terminal would act on that byte instead of showing it.
 */
#include "platform/app/CommandLine.h"
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

TEST(CommandLine, FlagFaultsAreNamedWithoutEchoingControlBytes) {
    struct Case {
        std::vector<std::string> args;
        const char* message; // null: accepted
    };
    // Taken from InputScript so that the first two rows stay exactly on the bound and one past it
    // if the limit changes.
    const std::string limit = std::to_string(InputScript::kFrameLimit);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, and is refused just as nan
    // is.
    const Case cases[] = {
        {{"--headless", "--frames", limit}, nullptr},
        {{"--headless", "--frames", std::to_string(InputScript::kFrameLimit + 1)}, "from 0 to"},
        {{"--headless", "--frames", "99999999999999999999"}, "from 0 to"},
        {{"--headless", "--frames", "1", "--dt", "nan"}, "--dt takes a positive number"},
        {{"--headless", "--frames", "1", "--dt", "1e39"}, "--dt takes a positive number"},
        {{"--headless", "--frames", "1", "--seed", "-1"}, "--seed takes a whole number"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir needs a path"},
        {{"--headless", "--frames", "1", "--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "shot.png"}, "need --frames N"},
        {{"--dump-scene", "scene.json"}, "need --frames N"},
        {{"--headless", "--frames", "1", "--\x1b[2Jfly"}, "unknown flag '--\\x1b[2Jfly'"},
        {{"--headless", "--frames", "\x1b]0;x\x07"}, "not '\\x1b]0;x\\x07'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = CommandLine::parse(c.args, error);
        if (c.message == nullptr) {
            EXPECT_TRUE(parsed) << c.args.back() << ": " << error;
            continue;
        }
        EXPECT_FALSE(parsed) << c.args.back();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
}

} // namespace
} // namespace toad
