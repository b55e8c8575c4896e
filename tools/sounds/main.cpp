// toad-sounds: writes the game's sound clips as small WAV files (mono, 16 bit, 22050 Hz).
//
//   toad-sounds [OUTPUT_FOLDER]     (default: assets/sounds of the source tree)
//
// Every clip is synthesised from a fixed seed, so running the tool again writes the same files.
// Loops (sand, wind, music) wrap around seamlessly: noise loops cross-fade their tail into their
// head, and the music's notes ring on past the loop's end into its start.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// A second-order filter (the well-known cookbook band-pass and low-pass forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad bandPass(double centre, double q) {
        const double w = kTau * centre / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        return {alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    }
    static Biquad lowPass(double cutoff, double q) {
        const double w = kTau * cutoff / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    // Changes the response while keeping the filter's memory, for sweeps.
    void retune(const Biquad& o) { b0 = o.b0, b1 = o.b1, b2 = o.b2, a1 = o.a1, a2 = o.a2; }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

std::mt19937& noiseSource() {
    static std::mt19937 generator(20240611u);
    return generator;
}

double whiteNoise() {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    return d(noiseSource());
}

// A sine whose frequency moves exponentially from `from` to `to` over the sound.
Samples chirp(double seconds, double from, double to, double decay) {
    Samples out(samplesFor(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        phase += kTau * from * std::pow(to / from, t) / kRate;
        const double attack = std::min(1.0, static_cast<double>(i) / (0.004 * kRate));
        out[i] = std::sin(phase) * attack * std::exp(-decay * t);
    }
    return out;
}

// Noise through a band-pass whose centre moves from `from` to `to`, with a fast attack.
Samples noiseSweep(double seconds, double from, double to, double q, double decay) {
    Samples out(samplesFor(seconds));
    Biquad filter = Biquad::bandPass(from, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        if (i % 32 == 0) {
            filter.retune(Biquad::bandPass(from * std::pow(to / from, t), q));
        }
        const double attack = std::min(1.0, static_cast<double>(i) / (0.003 * kRate));
        out[i] = filter(whiteNoise()) * attack * std::exp(-decay * t);
    }
    return out;
}

void mixInto(Samples& into, const Samples& sound, double gain, std::size_t offset = 0) {
    into.resize(std::max(into.size(), offset + sound.size()), 0.0);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        into[offset + i] += gain * sound[i];
    }
}

// Makes a loop of `length` samples from a longer take: the part past the end fades into the head
// with equal power, so the jump from the last sample to the first is not heard.
Samples seamlessLoop(const Samples& take, std::size_t length) {
    const std::size_t fade = take.size() - length;
    Samples out(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < fade; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(fade);
        out[i] = take[i] * std::sin(f * kTau / 4) + take[length + i] * std::cos(f * kTau / 4);
    }
    return out;
}

void normalise(Samples& s, double peak) {
    double highest = 1e-9;
    for (double v : s) {
        highest = std::max(highest, std::abs(v));
    }
    for (double& v : s) {
        v *= peak / highest;
    }
}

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

// Gritty hiss with a quick, uneven grain, as of sand under a sliding belly.
Samples sandLoop() {
    const std::size_t length = samplesFor(2.0);
    const std::size_t fade = samplesFor(0.25);
    Samples take(length + fade);
    Biquad hiss = Biquad::bandPass(2600, 0.7);
    Biquad grainShape = Biquad::lowPass(25, 0.7);
    for (double& v : take) {
        const double grain = 0.6 + 4.0 * std::abs(grainShape(whiteNoise()));
        v = hiss(whiteNoise()) * grain;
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

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line that loses
// its highs a little on every pass.
Samples pluck(double frequency, double seconds, double brightness) {
    const std::size_t period = static_cast<std::size_t>(std::lround(kRate / frequency));
    Samples ring(period);
    for (double& v : ring) {
        v = whiteNoise();
    }
    Samples out(samplesFor(seconds));
    double previous = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t at = i % period;
        const double current = ring[at];
        ring[at] = 0.996 * (brightness * current + (1 - brightness) * previous);
        previous = current;
        const double release = std::min(1.0, static_cast<double>(out.size() - i) / (0.02 * kRate));
        out[i] = current * release;
    }
    return out;
}

// Adds a sound to a loop, wrapping what rings past the end around to the start.
void mixAround(Samples& loop, const Samples& sound, double gain, std::size_t offset) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        loop[(offset + i) % loop.size()] += gain * sound[i];
    }
}

double noteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Eight seconds of a light desert tune in A minor pentatonic: eighth-note plucks over a bass.
Samples musicLoop() {
    constexpr double kBeat = 0.5; // 120 beats a minute
    Samples loop(samplesFor(16 * kBeat), 0.0);
    // Semitones from A4 per eighth note; a rest is marked by 99.
    const int melody[32] = {0,  3, 5, 7, 10, 7, 5, 3, 0,  99, 12, 10, 7, 5,  7,  99,
                            -2, 0, 3, 5, 7,  5, 3, 0, -5, -2, 0,  3,  0, 99, 99, 99};
    for (int i = 0; i < 32; ++i) {
        if (melody[i] != 99) {
            mixAround(loop, pluck(noteFrequency(melody[i]), 0.9, 0.5), 0.5, samplesFor(i * kBeat / 2));
        }
    }
    // A, F, C, G under the four bars.
    const int bass[4] = {-24, -28, -21, -26};
    for (int beat = 0; beat < 16; ++beat) {
        const double gain = beat % 2 == 0 ? 0.7 : 0.45;
        mixAround(loop, pluck(noteFrequency(bass[beat / 4]), 0.7, 0.45), gain, samplesFor(beat * kBeat));
    }
    return loop;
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

struct ClipRecipe {
    const char* file;
    std::function<Samples()> make;
    double peak;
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
        {"flip.wav", flip, 0.8},       {"jump.wav", jump, 0.8},     {"land.wav", land, 0.85},
        {"hit.wav", hit, 0.85},        {"coin.wav", coin, 0.7},     {"death.wav", death, 0.8},
        {"splash.wav", splash, 0.8},   {"sand.wav", sandLoop, 0.6}, {"wind.wav", windLoop, 0.6},
        {"music.wav", musicLoop, 0.7},
    };
    for (const ClipRecipe& recipe : recipes) {
        Samples samples = recipe.make();
        normalise(samples, recipe.peak);
        const std::filesystem::path path = folder / recipe.file;
        if (!writeWav(path, samples)) {
            std::cerr << "toad-sounds: cannot write " << path << "\n";
            return 1;
        }
        std::cout << path.string() << ": " << samples.size() << " samples\n";
    }
    return 0;
}
