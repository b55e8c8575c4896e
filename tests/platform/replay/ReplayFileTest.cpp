// The replay file: what a recording writes reads back the same, and a file cut short, changed or
// made by another game is refused with a message naming its fault.

#include "platform/core/Random.h"
#include "platform/replay/Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toad {
namespace {

Replay sample() {
    Replay r;
    r.gameVersion = "1.2.0";
    r.contentFingerprint = "00112233aabbccdd";
    r.scene = "Main";
    r.atLoad = {77, 120};
    r.afterCreation = {77, 123};
    r.clockTicks = 639346452559160337;
    r.label = "Da -> Lork";
    r.ride = "toad 1, hat 2";
    r.developer = true;
    r.settings = {{"Coins_0", RecordedSetting::Kind::Int, "-40"},
                  {"music_volume", RecordedSetting::Kind::Float, "0.3"},
                  // A stored string may hold anything, a line break and a backslash included.
                  {"current objective", RecordedSetting::Kind::String, "Come to\nQrerton \\ now "}};
    r.start = 3;
    r.atStart = {77, 190};
    // A window's uneven frames, a headless run's fixed step, and a step the unit does not divide.
    r.steps = {quantizedStep(0.0167),
               quantizedStep(0.0167),
               quantizedStep(0.0159),
               1.0f / 60.0f,
               1.0f / 60.0f,
               0.0123456f,
               0.0f};
    // The kind is left at its default, which the read-back test expects to be KeyDown. Key 44
    // appears in the file by its name, Space.
    InputEvent down;
    down.frame = 2;
    down.key = 44;
    InputEvent pad;
    // Same frame as the key above, so the file has to keep the order of events within one frame.
    pad.frame = 2;
    pad.kind = InputEvent::Kind::PadDown;
    pad.pad = PadButton::East;
    InputEvent press;
    press.frame = 3;
    press.kind = InputEvent::Kind::Press;
    press.target = "Load:Cactus water#3";
    press.at = 0.25f;
    InputEvent cancel;
    cancel.frame = 6;
    cancel.kind = InputEvent::Kind::Cancel;
    cancel.target = "PlayButton";
    r.events = {down, pad, press, cancel};
    // Negative numbers and floats with many digits: -52.000008f comes back equal only if enough
    // digits are written.
    r.result = ReplayResult{20, 144, -3, 2882.4805f, -52.000008f};
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay written = sample();
    std::string error;
    const auto read = Replay::parse(written.write(), "run.replay", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->gameVersion, written.gameVersion);
    EXPECT_EQ(read->contentFingerprint, written.contentFingerprint);
    EXPECT_EQ(read->scene, "Main");
    EXPECT_EQ(read->atLoad, written.atLoad);
    EXPECT_EQ(read->afterCreation, written.afterCreation);
    EXPECT_EQ(read->clockTicks, written.clockTicks);
    EXPECT_EQ(read->label, written.label);
    EXPECT_EQ(read->ride, written.ride);
    EXPECT_TRUE(read->developer);
    EXPECT_EQ(read->settings, written.settings);
    EXPECT_EQ(read->start, 3);
    EXPECT_EQ(read->atStart, written.atStart);
    EXPECT_EQ(read->steps, written.steps) << "every step back to the same float";
    ASSERT_EQ(read->events.size(), 4u);
    EXPECT_EQ(read->events[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(read->events[0].key, 44);
    EXPECT_EQ(read->events[1].kind, InputEvent::Kind::PadDown);
    EXPECT_EQ(read->events[1].pad, PadButton::East);
    EXPECT_EQ(read->events[2].target, "Load:Cactus water#3");
    EXPECT_EQ(read->events[2].at, 0.25f);
    EXPECT_EQ(read->events[3].kind, InputEvent::Kind::Cancel);
    EXPECT_EQ(read->result, written.result);
    // Writing the parsed replay again compares the whole text, which also covers written fields
    // that have no check of their own above, such as the frames of the events.
    EXPECT_EQ(read->write(), written.write());
}

TEST(ReplayFile, AMinuteOfWindowFramesTakesAFewKilobytes) {
    Replay r = sample();
    r.steps.clear();
    for (int i = 0; i < 3600; ++i) {
        // 7919 leaves 4 when divided by 5, so the remainder runs 0, 4, 3, 2, 1 and the steps go
        // 0.0163, 0.0171, 0.0169, 0.0167, 0.0165. No two neighbours are equal, so the short form
        // for repeated steps, as in 167*2, cannot help.
        r.steps.push_back(quantizedStep(0.0163 + 0.0008 * ((i * 7919) % 5) / 4.0));
    }
    // 3600 steps are a minute at 60 frames a second; the limit leaves about five and a half bytes
    // for each.
    EXPECT_LT(r.write().size(), 20'000u);
}

// Changes `text` at the first `from` into `to`; resealed() then writes the end line anew, as an
// edit that knew the checksum would, so that the fault behind it shows.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // Names the phrase that is no longer in the text; replace() would then throw
    // std::out_of_range, which does not say which phrase it was.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The text must have an end line. rfind takes the last one, and the 1 added steps over the line
// break, so the body keeps its own final break. In "end 7 ..." the number starts four characters
// on and stops at the next space, giving "7". The number is passed on as it stands, so a miscount
// edited in beforehand survives under a checksum that matches.
std::string resealed(const std::string& text) {
    const std::size_t end = text.rfind("\nend ") + 1;
    const std::string frames = text.substr(end + 4, text.find(' ', end + 4) - (end + 4));
    return Replay::sealed(text.substr(0, end), std::stoul(frames));
}

TEST(ReplayFile, ADamagedOrForeignFileIsRefusedNamingItsFault) {
    const std::string good = sample().write();
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    // The first three cases are not resealed, so they stop at the end line or the checksum: 168 is
    // as good a step as 167, and only the checksum can tell. The others carry a matching checksum,
    // which lets the parser get as far as the fault each is named for.
    const std::vector<Case> cases{
        {"cut short", good.substr(0, good.size() / 2), "end line is missing"},
        {"empty", "", "end line is missing"},
        {"a step changed by hand", edited(good, "steps 167*2", "steps 168*2"), "checksum does not match"},
        {"another format", resealed(edited(good, "toad-replay 1", "toad-replay 7")), "format 7"},
        {"another file", resealed(edited(good, "toad-replay 1", "GIF89a")), "not a replay"},
        {"a line it does not know", resealed(edited(good, "start 3 ", "begin 3 ")), ":12: unknown line"},
        {"a bad step", resealed(edited(good, "steps 167*2", "steps 167*x")), "count must be"},
        {"a step too long", resealed(edited(good, "steps 167*2", "steps 2.5")), "a step must be"},
        {"a bad event", resealed(edited(good, "2 down Space", "2 dive Space")), ":16: unknown event"},
        {"an unknown key", resealed(edited(good, "2 down Space", "2 down NoSuchKey")), "unknown key"},
        {"frames miscounted", resealed(edited(good, "\nend 7 ", "\nend 8 ")), "counts 8 frames"},
        {"no scene", resealed(edited(good, "scene Main", "scene")), "names no scene"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, "run.replay", error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the file's name.
        EXPECT_EQ(error.rfind("run.replay", 0), 0u) << c.what << ": the message names the file: " << error;
    }
}

TEST(RandomState, AGeneratorBroughtToAnotherOnesStateDrawsWhatItDraws) {
    Random played(1234);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound moves between 7 and 19, and whole numbers alternate with value(), so the
        // state is taken after a mixed history of draws.
        played.range(0, 7 + i % 13);
        played.value();
    }
    // The seed differs from 1234, so equal draws below can come only from the restored state.
    Random replayed(99);
    replayed.restore(played.state());
    EXPECT_EQ(replayed.state(), played.state());
    for (int i = 0; i < 100; ++i) {
        // Both kinds of draw are compared in turn, so a generator that fell out of step in one
        // would show it in the draws that follow.
        EXPECT_EQ(replayed.range(-5, 1000), played.range(-5, 1000));
        EXPECT_EQ(replayed.value(), played.value());
    }
}

} // namespace
} // namespace toad
