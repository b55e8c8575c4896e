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

constexpr int kFps = 60;

void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const auto& line : lines) {
        out << line << "\n";
    }
}

// The characters on the dunes are talked past, riding on.
void talkPast(std::vector<std::string>& input, int until) {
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
        if (std::sscanf(line.c_str(), "result %lld %lld %lld %f %f", &score, &distance, &coins, &x, &y) ==
            5) {
            char printed[160];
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
        files[entry.path().filename().string()] = testing::readText(entry.path());
    }
    return files;
}

Replay parsed(const std::filesystem::path& file) {
    std::string error;
    auto replay = Replay::parse(testing::readText(file), file.string(), error);
    EXPECT_TRUE(replay) << error;
    return replay.value_or(Replay{});
}

// Rides `input` for `frames` frames on a fresh folder, then plays the run kept as the last one
// back headless: it must end as it was ridden, and leave the player's folder as it was. Returns
// the replay.
Replay rideAndReplay(const std::vector<std::string>& input, int frames) {
    TempFolder dir;
    const auto data = dir.path() / "data";
    writeLines(dir.path() / "input.txt", input);
    const auto ride = runToad({"--headless", "--frames", std::to_string(frames), "--seed", "5", "--data-dir",
                               data.string(), "--input", (dir.path() / "input.txt").string(), "--record",
                               (dir.path() / "bug-report.replay").string()});
    EXPECT_EQ(ride.exitCode, 0) << ride.output;
    const auto kept = data / "last-run.replay";
    if (!std::filesystem::exists(kept)) {
        ADD_FAILURE() << "every run is kept";
        return {};
    }
    EXPECT_EQ(testing::readText(kept), testing::readText(dir.path() / "bug-report.replay"))
        << "--record writes the same replay";

    const auto before = contents(data);
    const auto replayed = runToad({"--headless", "--replay", kept.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.output, recordedResult(kept)) << "to the last digit";
    EXPECT_EQ(contents(data), before) << "watching pays nothing and stores nothing";
    return parsed(kept);
}

TEST(ReplayPlaythrough, ARunRiddenWithAWindowsUnevenFramesPlaysBackTheSame) {
    constexpr int kFrames = 40 * kFps;
    std::vector<std::string> input{"10 tap PlayButton"};
    talkPast(input, kFrames);
    const float steps[] = {0.0167f, 0.0159f, 0.0171f, 0.0166f, 0.0183f, 0.0152f, 0.0169f};
    for (int frame = 0; frame < kFrames; ++frame) {
        input.push_back(std::to_string(frame) + " step " + std::to_string(steps[frame % 7]));
    }
    for (int frame = 70; frame < kFrames; frame += 95) {
        input.push_back(std::to_string(frame) + " down Space");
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
        if (down < kSecondLife - 3 * kFps || down > kSecondLife) {
            input.push_back(std::to_string(down) + " down Space");
            input.push_back(std::to_string(down + kFps * 3 / 2) + " up Space");
        }
    }
    const Replay kept = rideAndReplay(input, 70 * kFps);
    EXPECT_GT(kept.steps.size(), static_cast<std::size_t>(kSecondLife))
        << "the replay runs on past the second life";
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
    otherVersion.gameVersion = "0.0.1";
    Replay otherScenes = parsed(data / "last-run.replay");
    otherScenes.contentFingerprint = "0123456789abcdef";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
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
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << c.what << ": names the file";
    }
}

} // namespace
} // namespace toad
