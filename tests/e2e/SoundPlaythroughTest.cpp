// The music and the sound settings as a player meets them through the real executable, headless
// with an input file: a fresh install, the Settings scene opened from the menu, the music bar set
// to a quarter, the way back, and a restart.

#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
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

// What a player hears, not what the sources say: the game in a window (SDL's dummy display) with
// SDL's disk driver writing the mixer's output to a file. The window comes and goes while it is
// set up; the music the menu starts while the device opens must sound, and go on sounding.
TEST_F(SoundPlaythrough, AWindowedGameIsHeardAfterItsWindowIsSetUp) {
    const std::filesystem::path heard = dir.path() / "heard.raw";
    const auto run =
        runToad({"--frames", "900", "--data-dir", data().string()},
                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string bytes = testing::readText(heard);
    // 16-bit stereo at 44.1 kHz; the driver writes as the sound plays, so the file is as long as
    // the game ran, however loaded the machine.
    constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
    ASSERT_GT(bytes.size(), kBytesPerSecond) << "the game ran for a second at least";
    std::size_t loud = 0;
    for (std::size_t i = bytes.size() / 2 & ~std::size_t{1}; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
        loud += sample > 512 || sample < -512 ? 1 : 0;
    }
    EXPECT_GT(loud, kBytesPerSecond / 100) << "the second half of the game is silent";
}

} // namespace
} // namespace toad
