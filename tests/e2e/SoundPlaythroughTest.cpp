// The music and the sound settings as a player meets them through the real executable, headless
// with an input file: a fresh install, the Settings scene opened from the menu, the music bar set
// to a quarter, the way back, and a restart.

#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace toad {
namespace {

using nlohmann::json;
using testing::DumpedScene;
using testing::runToad;
using testing::storedString;
using testing::TempFolder;

struct Track {
    std::string clip;
    float volume = 0;
    float position = 0;
};

// The music sources of the dump that play: the children of the music player whose clip loops.
std::vector<Track> playingTracks(const DumpedScene& dump) {
    std::vector<Track> tracks;
    const json* player = dump.object("audioManager");
    for (const json& child : player != nullptr ? player->value("children", json::array()) : json::array()) {
        const json* f = DumpedScene::componentFields(child, "SoundSource");
        if (f != nullptr && f->value("loop", false) && f->value("playing", false)) {
            tracks.push_back({(*f)["clip"], (*f)["volume"], (*f)["position"]});
        }
    }
    return tracks;
}

class SoundPlaythrough : public ::testing::Test {
  protected:
    // One headless launch on the same data folder; returns the scene dump of its last frame.
    DumpedScene play(const std::vector<std::string>& input, int frames) {
        std::string text;
        for (const auto& line : input) {
            text += line + "\n";
        }
        std::ofstream(dir.path() / "input.txt") << text;
        const auto run = runToad({"--headless", "--frames", std::to_string(frames), "--data-dir",
                                  data().string(), "--input", (dir.path() / "input.txt").string(),
                                  "--dump-scene", (dir.path() / "dump.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return DumpedScene::read(dir.path() / "dump.json");
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    float stored(const std::string& key) const {
        return std::stof(storedString(data() / "settings.db", key));
    }

    TempFolder dir;
};

TEST_F(SoundPlaythrough, MusicPlaysFromTheFirstLaunchAndTheSettingsVolumesHoldAcrossARestart) {
    const DumpedScene first = play({}, 30);
    EXPECT_FLOAT_EQ(stored("music_volume"), 1.0f);
    EXPECT_FLOAT_EQ(stored("sfx_volume"), 1.0f);
    ASSERT_EQ(playingTracks(first).size(), 1u) << "one track plays on the menu";

    // Settings takes the music player away; back on the menu a new one plays at a quarter.
    const DumpedScene back =
        play({"20 tap SettingsButton", "40 tap MusicVolume 0.25", "60 tap BackButton"}, 120);
    EXPECT_EQ(back.json()["scene"], "Main");
    EXPECT_FLOAT_EQ(stored("music_volume"), 0.25f);
    EXPECT_EQ(storedString(data() / "settings.db", "SettingsFrom"), "Main");
    const auto tracks = playingTracks(back);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_LT(tracks[0].position, 1.5f) << "the track started anew when the menu came back";
    EXPECT_LE(tracks[0].volume, 0.25f);

    const DumpedScene restarted = play({}, 30);
    EXPECT_FLOAT_EQ(stored("music_volume"), 0.25f);
    const auto again = playingTracks(restarted);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_LE(again[0].volume, 0.25f);
}

// What SDL's disk driver wrote of the mixer's output: 32-bit float stereo at 44.1 kHz, the mix
// as the game makes it, before the device's own samples.
std::vector<float> heardSamples(const std::filesystem::path& file) {
    const std::string bytes = testing::readText(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

constexpr std::size_t kSamplesPerSecond = 44100 * 2;

std::vector<float> heardInAWindow(const TempFolder& dir, const std::vector<std::string>& args) {
    const std::filesystem::path heard = dir.path() / "heard.raw";
    const auto run = runToad(
        args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return heardSamples(heard);
}

// What a player hears, not what the sources say: the game in a window (SDL's dummy display) with
// SDL's disk driver writing the mixer's output to a file. The window comes and goes while it is
// set up; the music the menu starts while the device opens must sound, and go on sounding.
TEST_F(SoundPlaythrough, AWindowedGameIsHeardAfterItsWindowIsSetUp) {
    const std::vector<float> samples =
        heardInAWindow(dir, {"--frames", "900", "--data-dir", data().string()});
    // The driver writes as the sound plays, so the file is as long as the game ran, however
    // loaded the machine.
    ASSERT_GT(samples.size(), kSamplesPerSecond) << "the game ran for a second at least";
    const auto loud = std::count_if(samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                                    samples.end(), [](float s) { return std::abs(s) > 512.0f / 32768; });
    EXPECT_GT(static_cast<std::size_t>(loud), kSamplesPerSecond / 200)
        << "the second half of the game is silent";
}

// A ride at the default volumes, with the music, the sand, the wind and an effect at every jump
// and landing: the sounds add up past full scale, and the mix must still never reach it. The
// frames run faster than the sound plays, so the ride's effects come closer together than they
// would for a player.
TEST_F(SoundPlaythrough, ARideAtTheDefaultVolumesNeverReachesFullScale) {
    std::string input = "5 down Space\n40 up Space\n";
    for (int frame = 120; frame < 1800; frame += 90) {
        input += std::to_string(frame) + " down Space\n" + std::to_string(frame + 4) + " up Space\n";
    }
    std::ofstream(dir.path() / "ride.txt") << input;
    const std::vector<float> samples =
        heardInAWindow(dir, {"--frames", "1800", "--dt", "0.016666667", "--dev", "--seed", "3", "--data-dir",
                             data().string(), "--input", (dir.path() / "ride.txt").string()});
    ASSERT_GT(samples.size(), kSamplesPerSecond);
    float loudest = 0;
    for (const float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_LT(loudest, 32767.0f / 32768);
    EXPECT_GT(loudest, 0.5f) << "and it is not made quiet to get there";
}

} // namespace
} // namespace toad
