/*
 * These tests feed short scripts to InputScript::parse and check the events it builds or the error
 * it gives. A line holds a frame number, an action and a target; a tap becomes a press on its
 * frame and a release on the next. One test goes the other way, writing an event with
 * InputScript::line and parsing it back, so the writer and the parser have to agree on the format.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

TEST(InputScript, AControlsNameIsTheRestOfTheLineSpacesIncluded) {
    std::string error;
    const auto script =
        InputScript::parse("5 tap Load:Cactus water#0  \n9 press MapButton\n12 up Space\n", "in.txt", error);
    ASSERT_TRUE(script) << error;
    // Three lines give four events because the tap counts twice: a press on frame 5 and a release
    // on frame 6.
    ASSERT_EQ(script->events().size(), 4u);
    // The space inside the name stays, while the two after it are dropped.
    EXPECT_EQ(script->eventsAt(5)[0].target, "Load:Cactus water#0");
    EXPECT_EQ(script->eventsAt(6)[0].target, "Load:Cactus water#0");
    EXPECT_EQ(script->eventsAt(9)[0].target, "MapButton");
}

TEST(InputScript, AClosingNumberIsWhereThePressLandsNotPartOfTheName) {
    std::string error;
    const auto script =
        InputScript::parse("1 press Music volume 0.25\n2 tap Load:Old map#1\n", "in.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->eventsAt(1)[0].target, "Music volume");
    EXPECT_FLOAT_EQ(script->eventsAt(1)[0].at, 0.25f);
    EXPECT_EQ(script->eventsAt(2)[0].target, "Load:Old map#1");
    // With no closing number the press lands at 0.5. The 1 in "map#1" is joined to its word by the
    // #, so it stays in the name.
    EXPECT_FLOAT_EQ(script->eventsAt(2)[0].at, 0.5f);

    // A closing number outside the range fails the whole parse; it does not fall back to being
    // part of the name.
    EXPECT_FALSE(InputScript::parse("1 press Music volume 1.5\n", "in.txt", error));
    EXPECT_NE(error.find("from 0 to 1"), std::string::npos) << error;
}

TEST(InputScript, EveryControlEventReadsBackAsWrittenWhenTheNameEndsInANumber) {
    // A recording writes the toads screen's "Toad Figure 0" as any other control's name; its
    // replay must find the same control, not "Toad Figure" at 0.
    for (const InputEvent::Kind kind :
         {InputEvent::Kind::Press, InputEvent::Kind::Release, InputEvent::Kind::Cancel}) {
        InputEvent written;
        written.frame = 7;
        written.kind = kind;
        written.target = "Toad Figure 0";
        written.at = 0.25f;
        const std::string line = InputScript::line(written);
        std::string error;
        const auto script = InputScript::parse(line + "\n", "in.txt", error);
        ASSERT_TRUE(script) << line << ": " << error;
        ASSERT_EQ(script->events().size(), 1u) << line;
        const InputEvent& read = script->events()[0];
        EXPECT_EQ(read.kind, kind) << line;
        EXPECT_EQ(read.target, "Toad Figure 0") << line;
        // The position is compared for a press alone; for a release or a cancel, only the kind and
        // the name have to survive.
        if (kind == InputEvent::Kind::Press) {
            EXPECT_FLOAT_EQ(read.at, 0.25f) << line;
        }
    }
}

TEST(InputScript, AKeyEventWithMoreThanOneWordIsRefusedNamingTheLine) {
    std::string error;
    EXPECT_FALSE(InputScript::parse("1 down Space\n2 down Space Bar\n", "in.txt", error));
    // rfind with position 0 can match only at the start, so the error must begin with the file
    // name and line.
    EXPECT_EQ(error.rfind("in.txt:2: ", 0), 0u) << error;
    EXPECT_FALSE(InputScript::parse("3 tap   \n", "in.txt", error));
    EXPECT_EQ(error.rfind("in.txt:1: ", 0), 0u) << error;
}

TEST(InputScript, FramesRunFromZeroToTheStatedLimit) {
    const std::string limit = std::to_string(InputScript::kFrameLimit);
    std::string error;
    const auto script = InputScript::parse("0 down Space\n" + limit + " tap PlayButton\n", "play.txt", error);
    ASSERT_TRUE(script) << error;
    // A tap on the last allowed frame still gets its release one frame later, so events can lie
    // one past the highest frame a line may name.
    EXPECT_EQ(script->eventsAt(InputScript::kFrameLimit + 1).size(), 1u) << "the tap's release";

    // The second value is the largest signed 64-bit number, where adding one for the release would
    // overflow; the third does not fit in 64 bits at all.
    for (const std::string& frame :
         {std::to_string(InputScript::kFrameLimit + 1), std::string("9223372036854775807"),
          std::string("99999999999999999999"), std::string("-1")}) {
        EXPECT_FALSE(InputScript::parse(frame + " tap PlayButton\n", "play.txt", error)) << frame;
        EXPECT_NE(error.find("play.txt:1: the line must start with a frame number from 0 to " + limit),
                  std::string::npos)
            << error;
    }
}

TEST(InputScript, ErrorsQuoteTheFilesTextWithoutItsControlBytes) {
    // The escape byte sits in turn in the action, the key name, the frame number and the tail of a
    // valid key.
    const char* const lines[] = {
        "5 jump\x1b[31m Space\n",
        "5 down \x1b]0;pwned\x07\n",
        "5\x1b[2J tap PlayButton\n",
        "5 down Space\x1b[H\n",
    };
    for (const char* line : lines) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(line, "play.txt", error)) << line;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        // The byte must show up in its written form, so dropping it silently would fail too.
        EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
    }
}

} // namespace
} // namespace toad

namespace toad {
namespace {

TEST(InputScript, KeyNamesMayHoldSpacesAndControllerButtonsGoByPad) {
    std::string error;
    const auto script = InputScript::parse("0 down Left Shift\n1 down pad:a\n2 up pad:dpdown\n3 up Return\n",
                                           "in.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, Input::keyFromName("Left Shift"));
    EXPECT_EQ(e[1].kind, InputEvent::Kind::PadDown);
    EXPECT_EQ(e[1].pad, PadButton::South);
    EXPECT_EQ(e[2].kind, InputEvent::Kind::PadUp);
    EXPECT_EQ(e[2].pad, PadButton::Down);
    EXPECT_TRUE(script->usesPad());
    EXPECT_FALSE(InputScript::parse("1 down pad:z\n", "in.txt", error));
    EXPECT_NE(error.find("unknown controller button 'pad:z'"), std::string::npos) << error;
}

} // namespace
} // namespace toad
