/*
 * Tests sound from the clip up to the scene component. The first group drives an Audio over a
 * folder holding one generated tone: clip() loads and resamples, play() hands back a Voice, and
 * that Voice is what later calls use to control the sound. Those tests look at SDL_mixer's
 * channels directly where the Audio's own answers would not prove enough. The device may be opened
 * in the constructor, on a worker thread or not at all, and clips must keep their lengths in each
 * case. The SoundSource tests go through a loaded scene and open a device when a sound has to be
 * heard playing.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/log/Log.h"
#include "tests/support/TestEngine.h"

#include <SDL_hints.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace toad {

namespace {

using testing::SoundDevice;
using testing::TempFolder;
using testing::TestEngine;

// Writes the lowest byte first: 22050, which is 0x5622, becomes 22 56 00 00 when four bytes are
// asked for.
void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV of a quiet tone lasting `seconds`.
void writeTone(const std::filesystem::path& path, double seconds) {
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the other 36 header bytes plus the
    // samples. One second has 22050 frames of 2 bytes: 36 + 44100 = 44136.
    writeLittleEndian(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    // The format chunk: its length of 16 bytes, PCM, one channel, frames a second, bytes a second,
    // bytes a frame and bits a sample. They must agree with the samples written below.
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2);
    writeLittleEndian(out, 1, 2);
    writeLittleEndian(out, kRate, 4);
    writeLittleEndian(out, kRate * 2, 4);
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A peak of 3000 stays far inside the 16-bit range. A step of 0.1 radians a frame gives
        // about 351 Hz at this rate.
        const auto sample = static_cast<std::int16_t>(3000 * std::sin(i * 0.1));
        writeLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
}

struct LoggedLine {
    LogLevel level;
    std::string text;
};

// An Audio over a folder of the test's own clips, with its log lines kept.
struct AudioOverFolder {
    // The order of the members matters: `audio` comes last and so is destroyed first, while the
    // folder, the log and the list its sink writes to still exist.
    TempFolder folder;
    Log log;
    std::vector<LoggedLine> lines;
    std::unique_ptr<Audio> audio;

    explicit AudioOverFolder(bool openDevice = true) {
        writeTone(folder.path() / "tone.wav", 1.0);
        // The sink is set before the Audio is made, so that lines logged while its constructor
        // opens the device are kept too.
        log.setSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
        audio = std::make_unique<Audio>(log, folder.path(), openDevice);
    }

    // Lets the worker finish opening the device and the Audio take it into use.
    void waitForTheDevice() {
        // The wait ends whether a device was found or not, so callers check available()
        // afterwards.
        while (audio->opening()) {
            std::this_thread::yield();
        }
    }
};

// Both sources loop, so neither sound ends by itself during a test and a source found silent was
// really stopped.
constexpr const char* kTwoSources = R"({"objects": [
    {"id": "a", "components": [{"type": "SoundSource", "fields": {"clip": "wind.wav", "loop": true}}]},
    {"id": "b", "components": [{"type": "SoundSource", "fields": {"clip": "wind.wav", "loop": true}}]}
]})";

} // namespace

TEST(Audio, PitchResamplesTheClipOnceToTheMatchingLength) {
    AudioOverFolder fixture;
    ASSERT_TRUE(fixture.audio->available());
    // The expected length is the tone's one second divided by the pitch, as in 1 / 1.25 = 0.8.
    const struct {
        float pitch;
        double seconds;
    } cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}, {1.25f, 0.8}};
    for (const auto& c : cases) {
        const Audio::Clip* clip = fixture.audio->clip("tone.wav", c.pitch);
        ASSERT_NE(clip, nullptr) << "pitch " << c.pitch;
        // A resampler that loses the tail of the sound comes out several milliseconds short.
        EXPECT_NEAR(Audio::lengthOf(*clip), c.seconds, 0.001) << "pitch " << c.pitch;
        // The same pointer shows that the resampled clip was kept for this file and pitch.
        EXPECT_EQ(fixture.audio->clip("tone.wav", c.pitch), clip) << "resampled again at pitch " << c.pitch;
    }
    // A pitch beyond the limit is held at kMaxPitch; unlimited, 100 would give 0.01 s.
    EXPECT_NEAR(Audio::lengthOf(*fixture.audio->clip("tone.wav", 100.0f)), 1.0 / Audio::kMaxPitch, 0.001);
}

TEST(Audio, AVoiceThatEndedNeverControlsTheNextSoundOnItsChannel) {
    AudioOverFolder fixture;
    Audio& audio = *fixture.audio;
    const Audio::Clip* clip = audio.clip("tone.wav");
    ASSERT_NE(clip, nullptr);
    const Audio::Voice first = audio.play(*clip, 1.0f, true);
    ASSERT_TRUE(audio.isPlaying(first));
    // Halting through the mixer goes round the Audio, which gets no stop() call and still has to
    // notice that the voice is over.
    Mix_HaltChannel(first.channel); // as if the sound had come to its end
    const Audio::Voice second = audio.play(*clip, 1.0f, true);
    // The test proves something only if the second sound reuses the channel, so this is asserted
    // and not merely expected.
    ASSERT_EQ(second.channel, first.channel);
    EXPECT_FALSE(audio.isPlaying(first));
    // Both calls carry the old voice and must do nothing. If a voice were matched by its channel
    // alone, they would mute and stop the second sound.
    audio.setVolume(first, 0.0f);
    audio.stop(first);
    EXPECT_TRUE(audio.isPlaying(second));
    // A volume of -1 asks the mixer for the current value without changing it.
    EXPECT_EQ(Mix_Volume(second.channel, -1), MIX_MAX_VOLUME);
}

TEST(Audio, PausingHoldsEverySoundAlsoThoseStartedWhilePaused) {
    AudioOverFolder fixture;
    Audio& audio = *fixture.audio;
    const Audio::Clip* clip = audio.clip("tone.wav");
    ASSERT_NE(clip, nullptr);
    const Audio::Voice before = audio.play(*clip, 1.0f, true);
    audio.setPaused(true);
    // Started after setPaused(true), so pausing just the channels in use at that moment would miss
    // it.
    const Audio::Voice during = audio.play(*clip, 1.0f, true);
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(Mix_Paused(before.channel), 1);
    EXPECT_EQ(Mix_Paused(during.channel), 1);
    EXPECT_TRUE(audio.isPlaying(before)); // held, not ended
    audio.setPaused(false);
    EXPECT_EQ(Mix_Paused(before.channel), 0);
    EXPECT_EQ(Mix_Paused(during.channel), 0);
}

TEST(Audio, MissingClipIsLoggedOnceAsAnErrorNamingTheFile) {
    AudioOverFolder fixture;
    EXPECT_EQ(fixture.audio->clip("no-such.wav"), nullptr);
    // The second request differs in pitch but must not log again: a missing file is remembered as
    // missing whatever the pitch.
    EXPECT_EQ(fixture.audio->clip("no-such.wav", 2.0f), nullptr);
    int errors = 0;
    // Counts the lines that name the file, so an unrelated line, say about the device, does not
    // disturb the result.
    for (const LoggedLine& line : fixture.lines) {
        if (line.text.find("no-such.wav") != std::string::npos) {
            EXPECT_EQ(line.level, LogLevel::Error) << line.text;
            ++errors;
        }
    }
    EXPECT_EQ(errors, 1);
}

TEST(Audio, WithoutADeviceClipsKeepTheirLengthsAndNothingIsSaid) {
    AudioOverFolder fixture(false);
    Audio& audio = *fixture.audio;
    EXPECT_FALSE(audio.available());
    const Audio::Clip* clip = audio.clip("tone.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(Audio::lengthOf(*clip), 1.0, 0.001);
    EXPECT_NEAR(Audio::lengthOf(*audio.clip("tone.wav", 2.0f)), 0.5, 0.001);
    // play() can still be called without a device, and the voice it returns counts as not playing.
    EXPECT_FALSE(audio.isPlaying(audio.play(*clip, 1.0f, true)));
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(fixture.lines.empty()) << fixture.lines.front().text;
}

// The device opens on a worker thread; what was asked of the Audio meanwhile is heard once it is
// open: clips get their samples, loops and sounds not yet over start, stopped ones stay silent.
TEST(Audio, PlaysMadeWhileTheDeviceOpensStartOnceItIsOpen) {
    AudioOverFolder fixture(false);
    Audio& audio = *fixture.audio;
    const Audio::Clip* clip = audio.clip("tone.wav");
    const Audio::Clip* high = audio.clip("tone.wav", 2.0f);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(high, nullptr);
    // The worker is held until the promise is set. That makes the plays below certain to happen
    // while the device is still opening, and not by luck of timing.
    std::promise<void> goAhead;
    audio.openInBackground(goAhead.get_future().share());
    const Audio::Voice loop = audio.play(*clip, 0.5f, true);
    const Audio::Voice once = audio.play(*high, 1.0f, false);
    const Audio::Voice stopped = audio.play(*clip, 1.0f, true);
    EXPECT_TRUE(audio.opening());
    EXPECT_LT(loop.channel, 0) << "a play made while the device opens has no channel yet";
    // A play that waits for the device is controlled by its Voice like any other, though it has no
    // channel yet.
    audio.stop(stopped);
    audio.setVolume(loop, 0.25f);
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPlaying(stopped));

    goAhead.set_value();
    fixture.waitForTheDevice();
    ASSERT_TRUE(audio.available());
    // The clip pointers handed out before the device opened must stay valid, with their lengths
    // unchanged, once the samples are there.
    EXPECT_NEAR(Audio::lengthOf(*clip), 1.0, 0.001);
    EXPECT_NEAR(Audio::lengthOf(*high), 0.5, 0.001);
    EXPECT_TRUE(audio.isPlaying(loop));
    // At pitch 2 the tone lasts 0.5 s and does not loop, so the device is let go right after the
    // plays to find it unfinished.
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_FALSE(audio.isPlaying(stopped));
    // The voice given out before there was a channel must now reach the real sound, and that sound
    // alone.
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_TRUE(fixture.lines.empty()) << fixture.lines.front().text;
}

// A machine without sound: one plain line, and the game goes on silent.
TEST(Audio, NoDeviceIsOnePlainLine) {
    // The override priority makes the hint win over an SDL_AUDIODRIVER set in the environment, so
    // opening fails on every machine.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    for (const bool inBackground : {false, true}) {
        AudioOverFolder fixture(!inBackground);
        if (inBackground) {
            fixture.audio->openInBackground();
            fixture.waitForTheDevice();
        }
        EXPECT_FALSE(fixture.audio->available());
        ASSERT_EQ(fixture.lines.size(), 1u);
        EXPECT_EQ(fixture.lines[0].level, LogLevel::Warning);
        EXPECT_EQ(fixture.lines[0].text, "No audio device: sound is off");
        EXPECT_NE(fixture.audio->clip("tone.wav"), nullptr);
    }
    // Hints hold for the whole process, so without this the later tests would find no device
    // either.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

TEST(SoundSource, MissingClipLeavesTheSourceSilent) {
    TestEngine t;
    t.load(
        R"({"objects": [{"id": "a", "components": [{"type": "SoundSource", "fields": {"clip": "gone.wav"}}]}]})");
    EXPECT_TRUE(t.logged("gone.wav"));
    auto& source = t.component<SoundSource>("a");
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.clipLength(), 0.0f);
}

TEST(SoundSource, VolumeIsClampedToTheUnitRangeWhicheverWayItIsSet) {
    TestEngine t;
    const struct {
        float given;
        float kept;
    } cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}};
    // Loading replaces the scene, so the source is looked up anew in each round.
    for (const auto& c : cases) {
        t.load(R"({"objects": [{"id": "a", "components": [{"type": "SoundSource", "fields": {"volume": )" +
               std::to_string(c.given) + "}}]}]}");
        auto& source = t.component<SoundSource>("a");
        EXPECT_FLOAT_EQ(source.volume, c.kept) << "scene data " << c.given;
        // Back to 0.5 before each way of setting, or the clamped value left by the previous way
        // would pass for the result of this one.
        source.setVolume(0.5f);
        source.setVolume(c.given);
        EXPECT_FLOAT_EQ(source.volume, c.kept) << "setVolume " << c.given;
        source.setVolume(0.5f);
        // Calls the operation by its registered name, the way scene data names it, instead of the
        // method directly.
        source.type().op("SetVolume")->call(source, ArgValue{c.given});
        EXPECT_FLOAT_EQ(source.volume, c.kept) << "SetVolume " << c.given;
    }
}

TEST(SoundSource, PlaysAndStopsItsOwnSoundOnly) {
    TestEngine t(SoundDevice::Open);
    t.load(kTwoSources);
    auto& a = t.component<SoundSource>("a");
    auto& b = t.component<SoundSource>("b");
    a.play();
    EXPECT_TRUE(a.isPlaying());
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    b.play();
    EXPECT_TRUE(b.isPlaying());
    a.play();
    a.play(); // a second play restarts, it does not add a voice
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // Deactivating the object stops the sound of its source, with no call to stop().
    t.object("a").setActive(false);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.play(); // an inactive source stays silent
    EXPECT_FALSE(a.isPlaying());
}

TEST(SoundSource, PitchChangesTheLengthOfTheClipItPlays) {
    TestEngine t(SoundDevice::Open);
    t.load(kTwoSources);
    auto& source = t.component<SoundSource>("a");
    const float normal = source.clipLength();
    ASSERT_GT(normal, 0.0f);
    source.setPitch(2.0f);
    EXPECT_NEAR(source.clipLength(), normal / 2, 0.001f);
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST(SoundSource, EveryClipOfTheGameLoads) {
    TestEngine t(SoundDevice::Open);
    int clips = 0;
    // Reads the game's real folder, so a clip added there is checked without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(Audio::defaultSoundsFolder())) {
        const std::string name = entry.path().filename().string();
        const Audio::Clip* clip = t.engine().audio().clip(name);
        ASSERT_NE(clip, nullptr) << name;
        // Effects are short; the music loops last at least half a minute before they wrap.
        const bool music = name.starts_with("music_");
        EXPECT_GT(Audio::lengthOf(*clip), music ? 30.0 : 0.02) << name;
        EXPECT_LE(Audio::lengthOf(*clip), music ? 40.0 : 8.0) << name;
        // clipSeconds() answers by name and must agree with the loaded clip to within 10 ms.
        EXPECT_NEAR(t.engine().audio().clipSeconds(name, 1.0f), Audio::lengthOf(*clip), 0.01) << name;
        ++clips;
    }
    // Without a lower bound, an empty folder would pass the test.
    EXPECT_GE(clips, 8);
}

} // namespace toad
