// Replays through the real executable: a run ridden with uneven frames as a window steps them,
// and one that dies, takes a second life and dies again, play back headless to the same score,
// distance, coins and toad position; a replay that is damaged or made by another game is refused.

#include "platform/replay/Replay.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::runToad;
using testing::TempFolder;

// Rides scripted runs through the real executable and checks what their replays do. A test builds
// its input as lines of a frame number and an action, with times counted at this many frames to a
// second. In the playback tests rideAndReplay writes those lines to a file, rides them in a fresh
// folder, plays back the replay kept there and compares the printed output with the replay's own
// result line. Other tests compare what is stored with and without watching, race against a kept
// best run, and feed the game altered replays. The seeds and frame numbers belong together: a tap
// hits its button only if the ride has reached that screen by then.
constexpr int kFps = 60;

// Replaces what the file held, so one path can serve several rides. The stream closes on return,
// which puts the whole input on disk before the caller launches the game.
void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const auto& line : lines) {
        out << line << "\n";
    }
}

// The characters on the dunes are talked past, riding on.
void talkPast(std::vector<std::string>& input, int until) {
    // The taps come on schedule whether or not anyone is talking: frames 30, 35 and 40, then 60,
    // 65 and 70, and so on. `until` bounds the start of a round, so its last taps may fall up to
    // 10 frames after the last start.
    for (int frame = 30; frame < until; frame += 30) {
        input.push_back(std::to_string(frame) + " tap DialogNextButton");
        input.push_back(std::to_string(frame + 5) + " tap ChoiceSecondButton");
        input.push_back(std::to_string(frame + 10) + " tap PopupOkButton");
    }
}

// The "result" line of a replay: score, distance, coins and where the toad stood, as printed.
std::string recordedResult(const std::filesystem::path& replay) {
    std::istringstream lines(testing::readText(replay));
    for (std::string line; std::getline(lines, line);) {
        long long score = 0, distance = 0, coins = 0;
        float x = 0, y = 0;
        // Only a line that begins with "result" and gives all five numbers returns 5; every other
        // line of the replay is skipped.
        if (std::sscanf(line.c_str(), "result %lld %lld %lld %f %f", &score, &distance, &coins, &x, &y) ==
            5) {
            char printed[160];
            // Nine significant digits tell any two floats apart, so equal text means the same toad
            // position to the bit. The wording and line breaks must match what the game prints
            // after a playback, since the whole output is compared.
            std::snprintf(printed, sizeof printed, "score %lld\ndistance %lld\ncoins %lld\ntoad %.9g %.9g\n",
                          score, distance, coins, static_cast<double>(x), static_cast<double>(y));
            return printed;
        }
    }
    return "no result line";
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Keyed by name, so comparing two of these maps shows a file added or removed as well as
        // one whose bytes changed, whatever order the folder is listed in.
        files[entry.path().filename().string()] = testing::readText(entry.path());
    }
    return files;
}

Replay parsed(const std::filesystem::path& file) {
    std::string error;
    auto replay = Replay::parse(testing::readText(file), file.string(), error);
    EXPECT_TRUE(replay) << error;
    // A replay that does not parse fails the test above but still yields an empty one, so the
    // caller can go on without checking.
    return replay.value_or(Replay{});
}

// Rides `input` for `frames` frames on a fresh folder, then plays the run kept as the last one
// back headless: it must end as it was ridden, and leave the player's folder as it was. Returns
// the replay.
Replay rideAndReplay(const std::vector<std::string>& input, int frames) {
    TempFolder dir;
    const auto data = dir.path() / "data";
    writeLines(dir.path() / "input.txt", input);
    // The --record copy goes outside the data folder, next to the input file, and is then compared
    // with the one the game keeps by itself.
    const auto ride = runToad({"--headless", "--frames", std::to_string(frames), "--seed", "5", "--data-dir",
                               data.string(), "--input", (dir.path() / "input.txt").string(), "--record",
                               (dir.path() / "bug-report.replay").string()});
    EXPECT_EQ(ride.exitCode, 0) << ride.output;
    const auto kept = data / "last-run.replay";
    // Without the kept file there is nothing to play back, so the helper reports it and stops
    // here.
    if (!std::filesystem::exists(kept)) {
        ADD_FAILURE() << "every run is kept";
        return {};
    }
    EXPECT_EQ(testing::readText(kept), testing::readText(dir.path() / "bug-report.replay"))
        << "--record writes the same replay";

    // Taken after the ride has ended and before the playback starts, so any difference found later
    // was made by the playback alone.
    const auto before = contents(data);
    const auto replayed = runToad({"--headless", "--replay", kept.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.output, recordedResult(kept)) << "to the last digit";
    EXPECT_EQ(contents(data), before) << "watching pays nothing and stores nothing";
    const Replay replay = parsed(kept);
    // The result is optional, and its score is compared only when the replay has one.
    if (replay.result) {
        EXPECT_EQ(replay.result->score, testing::storedInt(data / "settings.db", "HighScore"))
            << "a first run's replay keeps the score the player saw, which is the best so far";
    }
    return replay;
}

TEST(ReplayPlaythrough, ARunRiddenWithAWindowsUnevenFramesPlaysBackTheSame) {
    constexpr int kFrames = 40 * kFps;
    std::vector<std::string> input{"10 tap PlayButton"};
    talkPast(input, kFrames);
    // The seven steps average about 0.01667 s, so the 2400 frames still make some 40 seconds of
    // riding while no two neighbouring frames last equally long.
    const float steps[] = {0.0167f, 0.0159f, 0.0171f, 0.0166f, 0.0183f, 0.0152f, 0.0169f};
    for (int frame = 0; frame < kFrames; ++frame) {
        // These lines follow the taps in the list though their frames start again at 0: the frame
        // number, not the place in the file, says when a line acts.
        input.push_back(std::to_string(frame) + " step " + std::to_string(steps[frame % 7]));
    }
    for (int frame = 70; frame < kFrames; frame += 95) {
        input.push_back(std::to_string(frame) + " down Space");
        // The hold varies from 4 to 43 frames: pressed at 70 it lasts 4 + 30 and ends at 104,
        // pressed at 165 it lasts 4 + 5 and ends at 174. It stays under the 95 frames between
        // presses, so Space is up before it goes down again.
        input.push_back(std::to_string(frame + 4 + frame % 40) + " up Space");
    }
    rideAndReplay(input, kFrames);
}

TEST(ReplayPlaythrough, ARunWithADeathAndASecondLifePlaysBackTheSame) {
    // Reckless spins end the run in its first seconds; the granted life, taken and used, continues
    // it, and more of them end it again.
    constexpr int kSecondLife = 12 * kFps;
    std::vector<std::string> input{"10 tap PlayButton",
                                   std::to_string(kSecondLife - 30) + " tap FreeLifeButton",
                                   std::to_string(kSecondLife) + " tap UseLifeButton"};
    for (int down = kFps; down < 70 * kFps; down += 3 * kFps) {
        // Leaves out just the press at frame 600, which would be held until 690, the very frame of
        // the tap on FreeLifeButton. Spins start at 60, 240 and 420, pause for the two taps, and
        // go on from 780.
        if (down < kSecondLife - 3 * kFps || down > kSecondLife) {
            input.push_back(std::to_string(down) + " down Space");
            input.push_back(std::to_string(down + kFps * 3 / 2) + " up Space");
        }
    }
    const Replay kept = rideAndReplay(input, 70 * kFps);
    EXPECT_GT(kept.steps.size(), static_cast<std::size_t>(kSecondLife))
        << "the replay runs on past the second life";
}

TEST(ReplayPlaythrough, AKeyHeldFromTheMapIntoTheRidePlaysBackTheSame) {
    // Space goes down on the map and stays down while the pointer starts the ride; the ride sees
    // it only once it is pressed again, as its replay, which starts with nothing held, does.
    std::vector<std::string> input{"10 tap MapButton",  "50 tap TutorialCloseButton", "60 down Space",
                                   "80 tap RideButton", "140 tap PlayButton",         "400 up Space"};
    // The spins start at frame 480, after the long hold has ended at 400, so the first of them is
    // a fresh press that the ride can see.
    for (int down = 8 * kFps; down < 60 * kFps; down += 3 * kFps) {
        input.push_back(std::to_string(down) + " down Space");
        input.push_back(std::to_string(down + kFps * 3 / 2) + " up Space");
    }
    rideAndReplay(input, 60 * kFps);
}

// Reckless spins from the play control on: the run ends within seconds.
std::vector<std::string> recklessRun(int until) {
    std::vector<std::string> input{"10 tap PlayButton"};
    for (int down = kFps; down < until; down += 3 * kFps) {
        // Each spin holds Space for 90 of every 180 frames. With `until` at 720 the presses come
        // at 60, 240, 420 and 600, and the last is released at 690.
        input.push_back(std::to_string(down) + " down Space");
        input.push_back(std::to_string(down + kFps * 3 / 2) + " up Space");
    }
    return input;
}

TEST(ReplayPlaythrough, WatchingTheRunFromTheDeathScreenChangesNothingStored) {
    // Both launches share seed, frames and spins and differ only in the one tap, each in a folder
    // of its own, so a difference in what they store can come only from watching.
    const auto play = [](bool watch, const std::filesystem::path& dir) {
        std::vector<std::string> input = recklessRun(12 * kFps);
        if (watch) {
            // Frame 840 comes well after the last spin's release at 690, when the death screen has
            // to be up, and leaves 60 frames for the replay to run.
            input.push_back(std::to_string(14 * kFps) + " tap WatchReplayButton");
        }
        writeLines(dir / "input.txt", input);
        return runToad({"--headless", "--frames", std::to_string(15 * kFps), "--seed", "5", "--data-dir",
                        (dir / "data").string(), "--input", (dir / "input.txt").string(), "--verbose"});
    };
    TempFolder watched, unwatched;
    const auto run = play(true, watched.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(play(false, unwatched.path()).exitCode, 0);
    // Proves that the tap reached its button. Had it missed, both launches would be alike and the
    // comparisons below would pass without a replay watched.
    EXPECT_NE(run.output.find("Replay watched"), std::string::npos) << run.output;
    EXPECT_EQ(testing::storedRows(watched.path() / "data" / "settings.db"),
              testing::storedRows(unwatched.path() / "data" / "settings.db"));
    EXPECT_EQ(testing::readText(watched.path() / "data" / "analytics.jsonl"),
              testing::readText(unwatched.path() / "data" / "analytics.jsonl"))
        << "watching sends nothing";
}

TEST(ReplayPlaythrough, ARaceAgainstTheBestRunRidesItsDunesBesideItsGhostAndStaysWhereItSetOut) {
    // Da to Lork and back keeps a best run of Da to Lork; a toad that takes no hits rides to the end.
    std::vector<std::string> there{"10 tap PlayButton", "3000 tap DaButton", "3060 tap RideButton",
                                   "3100 tap PlayButton"};
    talkPast(there, 6300);
    TempFolder dir;
    const auto data = dir.path() / "data";
    // Each call overwrites the same input.txt, so the rides must run one after another. The folder
    // is a parameter because the race is also ridden on a copy.
    const auto ride = [&](const std::vector<std::string>& input, int frames, const std::string& scene,
                          const std::filesystem::path& folder, const std::vector<std::string>& extra = {}) {
        writeLines(dir.path() / "input.txt", input);
        std::vector<std::string> args{"--headless",    "--frames", std::to_string(frames),
                                      "--seed",        "3",        "--dev",
                                      "--scene",       scene,      "--data-dir",
                                      folder.string(), "--input",  (dir.path() / "input.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = runToad(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    };
    ride(there, 6300, "Main", data);
    // The race needs both: a best run to ride against, and the toad back in Da, where that run set
    // out.
    ASSERT_TRUE(std::filesystem::exists(data / "best-run-Da-Lork.replay"));
    ASSERT_EQ(testing::storedString(data / "settings.db", "CurrentCity"), "Da");
    // Legs, coins and cargo are read before any race, to be compared once it is over.
    const int legs = testing::storedInt(data / "settings.db", "LegsRidden");
    const int coins = testing::storedInt(data / "settings.db", "Coins_0", 0);
    const std::string cargo = testing::readText(data / "ZhabkaItems.save");

    // On the map: Lork as the target, and the race.
    std::vector<std::string> race{"20 tap LorkButton", "60 tap RaceBestButton"};
    talkPast(race, 3400);
    TempFolder midRace;
    // The race is ridden twice, first for 600 frames on this copy to look at it midway. The
    // original folder stays as the first ride left it, so the full race below starts from the same
    // state.
    std::filesystem::copy(data, midRace.path() / "data");
    ride(race, 600, "Map", midRace.path() / "data",
         {"--dump-scene", (midRace.path() / "dump.json").string()});
    const std::string dump = testing::readText(midRace.path() / "dump.json");
    EXPECT_NE(dump.find("\"scene\": \"Main\""), std::string::npos) << "the race rides at once";
    // This has to hold for the next check to mean anything: a HUD without the ghost's label would
    // not contain a score of 0 either.
    EXPECT_NE(dump.find("Best run: "), std::string::npos) << "the ghost's score on the HUD";
    EXPECT_EQ(dump.find("Best run: 0\""), std::string::npos)
        << "ten seconds in, the ghost has scored its distance at least";

    ride(race, 3400, "Map", data);
    EXPECT_EQ(testing::storedString(data / "settings.db", "CurrentCity"), "Da")
        << "a race takes the toad nowhere";
    EXPECT_EQ(testing::storedInt(data / "settings.db", "LegsRidden"), legs);
    EXPECT_EQ(testing::readText(data / "ZhabkaItems.save"), cargo) << "and delivers no cargo";
    // Also shows that the race was really ridden; the unchanged city, legs and cargo alone would
    // fit one that never began.
    EXPECT_GT(testing::storedInt(data / "settings.db", "Coins_0", 0), coins) << "its coins are paid";
    EXPECT_EQ(testing::storedInt(data / "settings.db", "RacingGhost"), 0);
}

TEST(ReplayPlaythrough, AReplayDamagedOrOfAnotherGameIsRefused) {
    TempFolder dir;
    const auto data = dir.path() / "data";
    std::vector<std::string> reckless{"10 tap PlayButton"};
    for (int k = 0; k < 20; ++k) {
        reckless.push_back(std::to_string(kFps + k * 3 * kFps) + " down Space");
        reckless.push_back(std::to_string(kFps + k * 3 * kFps + kFps * 3 / 2) + " up Space");
    }
    writeLines(dir.path() / "input.txt", reckless);
    ASSERT_EQ(runToad({"--headless", "--frames", std::to_string(62 * kFps), "--seed", "2", "--data-dir",
                       data.string(), "--input", (dir.path() / "input.txt").string()})
                  .exitCode,
              0);
    const std::string good = testing::readText(data / "last-run.replay");
    ASSERT_FALSE(good.empty());
    Replay otherVersion = parsed(data / "last-run.replay");
    // Changed in the parsed replay and written out again, not edited in the text, so the refusal
    // expected below is about the version and not the checksum.
    otherVersion.gameVersion = "0.0.1";
    Replay otherScenes = parsed(data / "last-run.replay");
    otherScenes.contentFingerprint = "0123456789abcdef";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Each case expects its own reason. The changed line gains a digit 9 in front of its number
    // and stays readable, so the checksum has to catch it.
    const std::vector<Case> cases{
        {"cut short", good.substr(0, good.size() - 30), "cut short"},
        {"a line changed", std::string(good).replace(good.find("random "), 7, "random 9"),
         "checksum does not match"},
        {"not a replay", "hello\n", "end line is missing"},
        {"another version", otherVersion.write(), "recorded by version 0.0.1"},
        {"other scene data", otherScenes.write(), "other scene data"},
    };
    for (const Case& c : cases) {
        const auto file = dir.path() / "bad.replay";
        std::ofstream(file) << c.text;
        const auto run = runToad({"--headless", "--replay", file.string()});
        // A refusal ends with exit code 2, apart from the 0 of a replay that was played.
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << c.what << ": names the file";
    }
}

} // namespace
} // namespace toad
