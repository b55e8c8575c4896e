// toad-sounds: writes the game's sound clips: effects and short loops as small WAV files (mono,
// 16 bit, 22050 Hz), the music loops as Ogg Vorbis.
//
//   toad-sounds [OUTPUT_FOLDER]     (default: assets/sounds of the source tree)
//
// Every clip is synthesised from a fixed seed, so running the tool again writes the same files.
// Loops (sand, wind, music) wrap around seamlessly: noise loops cross-fade their tail into their
// head, and the music's notes ring on past the loop's end into its start.

#include "Music.h"
#include "OggWriter.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace sounds;

Samples flip() {
    Samples s = chirp(0.2, 500, 1600, 4);
    mixInto(s, noiseSweep(0.2, 1500, 5000, 1.5, 5), 0.3);
    return s;
}

Samples jump() {
    Samples s = chirp(0.16, 280, 820, 3);
    mixInto(s, chirp(0.16, 560, 1640, 4), 0.35);
    return s;
}

Samples land() {
    Samples s = chirp(0.22, 130, 45, 7);
    mixInto(s, noiseSweep(0.28, 900, 300, 0.9, 9), 0.8);
    return s;
}

Samples hit() {
    Samples s;
    for (double harmonic = 1; harmonic <= 5; ++harmonic) {
        mixInto(s, chirp(0.32, 380 * harmonic, 110 * harmonic, 6), 1.0 / harmonic);
    }
    mixInto(s, noiseSweep(0.12, 2500, 700, 0.8, 10), 0.9);
    return s;
}

Samples coin() {
    Samples s = chirp(0.08, 988, 988, 1);
    mixInto(s, chirp(0.32, 1319, 1319, 6), 1.0, samplesFor(0.07));
    return s;
}

Samples death() {
    Samples s;
    const double notes[] = {523.3, 440.0, 349.2, 261.6};
    for (int i = 0; i < 4; ++i) {
        mixInto(s, chirp(0.3, notes[i], notes[i] * 0.97, 3), 1.0, samplesFor(0.18 * i));
    }
    return s;
}

Samples splash() {
    Samples s = noiseSweep(0.45, 400, 2400, 1.2, 6);
    mixInto(s, noiseSweep(0.3, 3000, 1200, 2.0, 8), 0.5, samplesFor(0.05));
    return s;
}

// Soft, gritty hiss with a quick, uneven grain, as of sand under a sliding belly. It sits low
// and dull, under the music: the ride plays it all the time.
Samples sandLoop() {
    const std::size_t length = samplesFor(2.0);
    const std::size_t fade = samplesFor(0.25);
    Samples take(length + fade);
    Biquad hiss = Biquad::bandPass(1500, 0.9);
    Biquad dull = Biquad::lowPass(3200, 0.7);
    Biquad grainShape = Biquad::lowPass(25, 0.7);
    for (double& v : take) {
        const double grain = 0.6 + 4.0 * std::abs(grainShape(whiteNoise()));
        v = dull(hiss(whiteNoise())) * grain;
    }
    return seamlessLoop(take, length);
}

// Soft, deep noise whose colour swells once per loop.
Samples windLoop() {
    const std::size_t length = samplesFor(4.0);
    const std::size_t fade = samplesFor(0.5);
    Samples take(length + fade);
    Biquad body = Biquad::bandPass(400, 1.2);
    Biquad rumble = Biquad::lowPass(180, 0.7);
    for (std::size_t i = 0; i < take.size(); ++i) {
        const double cycle = std::sin(kTau * static_cast<double>(i) / static_cast<double>(length));
        if (i % 32 == 0) {
            body.retune(Biquad::bandPass(420 + 220 * cycle, 1.2));
        }
        const double swell = 0.65 + 0.35 * cycle;
        take[i] = (body(whiteNoise()) * 1.6 + rumble(whiteNoise()) * 0.8) * swell;
    }
    return seamlessLoop(take, length);
}

// Two bright notes rising, for a panel that pops up.
Samples popup() {
    Samples s = chirp(0.12, 1047, 1047, 3);
    mixInto(s, chirp(0.3, 1568, 1568, 5), 0.9, samplesFor(0.08));
    return s;
}

// A short soft click under a finger.
Samples button() {
    Samples s = chirp(0.05, 1800, 1200, 6);
    mixInto(s, hat(0.03), 0.5);
    return s;
}

// One key of a typewriter: a tiny dry tick, short enough to repeat for every letter.
Samples typewriterKey() {
    Samples s = noiseSweep(0.035, 2600, 1800, 2.5, 9);
    mixInto(s, chirp(0.02, 900, 700, 8), 0.4);
    return s;
}

// A rocket leaving its launcher: a rising hiss with a whistle on top.
Samples rocket() {
    Samples s = noiseSweep(0.8, 300, 2600, 1.1, 1.5);
    mixInto(s, chirp(0.8, 600, 1900, 2), 0.25);
    return s;
}

// A low, falling burst with a thump under it.
Samples explosion() {
    Samples s = noiseSweep(0.9, 1400, 90, 0.7, 4);
    mixInto(s, kick(), 0.9);
    return s;
}

// A short major fanfare for a boss beaten.
Samples bossWin() {
    Samples s;
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        mixInto(s, lead(noteFrequency(notes[i]), i == 3 ? 0.7 : 0.16, 0.4), 1.0, samplesFor(0.13 * i));
    }
    return s;
}

Samples waterOut() {
    Samples s = noiseSweep(0.35, 2400, 500, 1.2, 7);
    mixInto(s, noiseSweep(0.2, 1200, 3200, 2.0, 9), 0.4, samplesFor(0.04));
    return s;
}

void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

bool writeWav(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    writeLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4); // size of the format block
    writeLittleEndian(out, 1, 2);  // PCM
    writeLittleEndian(out, 1, 2);  // mono
    writeLittleEndian(out, kRate, 4);
    writeLittleEndian(out, kRate * 2, 4); // bytes per second
    writeLittleEndian(out, 2, 2);         // bytes per frame
    writeLittleEndian(out, 16, 2);        // bits per sample
    out.write("data", 4);
    writeLittleEndian(out, dataBytes, 4);
    for (double v : samples) {
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        writeLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    out.close();
    return static_cast<bool>(out);
}

enum class Format { Wav, Ogg };

struct ClipRecipe {
    const char* file;
    std::function<Samples()> make;
    double peak;
    Format format = Format::Wav;
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: toad-sounds [OUTPUT_FOLDER]\n";
        return 2;
    }
    const std::filesystem::path folder = argc == 2
                                             ? std::filesystem::path(argv[1])
                                             : std::filesystem::path(TOAD_SOURCE_DIR) / "assets" / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "toad-sounds: cannot create " << folder << ": " << error.message() << "\n";
        return 1;
    }
    const ClipRecipe recipes[] = {
        {"flip.wav", flip, 0.8},
        {"jump.wav", jump, 0.8},
        {"land.wav", land, 0.85},
        {"hit.wav", hit, 0.85},
        {"coin.wav", coin, 0.7},
        {"death.wav", death, 0.8},
        {"splash.wav", splash, 0.8},
        {"sand.wav", sandLoop, 0.4},
        {"wind.wav", windLoop, 0.6},
        {"popup.wav", popup, 0.6},
        {"button.wav", button, 0.6},
        {"char.wav", typewriterKey, 0.5},
        {"rocket.wav", rocket, 0.7},
        {"explosion.wav", explosion, 0.85},
        {"boss_win.wav", bossWin, 0.7},
        {"water_out.wav", waterOut, 0.75},
        {"music_dunes.ogg", dunesTheme, 0.8, Format::Ogg},
        {"music_map.ogg", mapTheme, 0.8, Format::Ogg},
        {"music_boss.ogg", bossTheme, 0.8, Format::Ogg},
    };
    for (const ClipRecipe& recipe : recipes) {
        Samples samples = recipe.make();
        normalise(samples, recipe.peak);
        const std::filesystem::path path = folder / recipe.file;
        const bool written = recipe.format == Format::Ogg ? writeOgg(path, samples) : writeWav(path, samples);
        if (!written) {
            std::cerr << "toad-sounds: cannot write " << path << "\n";
            return 1;
        }
        std::cout << path.string() << ": " << samples.size() << " samples\n";
    }
    return 0;
}
