#pragma once

// The sound tool's instruments: oscillators, filters, noise, plucked strings and drums, all
// mono at one rate, and the helpers that lay sounds into clips and loops.

#include <cstddef>
#include <numbers>
#include <vector>

namespace sounds {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds);

// A second-order filter (the well-known cookbook band-pass, low-pass and high-pass forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad bandPass(double centre, double q);
    static Biquad lowPass(double cutoff, double q);
    static Biquad highPass(double cutoff, double q);
    // Changes the response while keeping the filter's memory, for sweeps.
    void retune(const Biquad& o) { b0 = o.b0, b1 = o.b1, b2 = o.b2, a1 = o.a1, a2 = o.a2; }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Uniform noise in [-1, 1] from one fixed seed, so every run of the tool writes the same clips.
double whiteNoise();

// A sine whose frequency moves exponentially from `from` to `to` over the sound.
Samples chirp(double seconds, double from, double to, double decay);
// Noise through a band-pass whose centre moves from `from` to `to`, with a fast attack.
Samples noiseSweep(double seconds, double from, double to, double q, double decay);
// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line that loses its
// highs a little on every pass.
Samples pluck(double frequency, double seconds, double brightness);
// A soft held chord voice: three slightly detuned saws through a low-pass, with slow attack and
// release, for pads under a tune.
Samples pad(double frequency, double seconds, double cutoff);
// A square-ish lead with a little vibrato and a quick decay to a sustain.
Samples lead(double frequency, double seconds, double brightness);
// Drums: a pitched-down sine thump, a noisy crack and a short bright tick.
Samples kick();
Samples snare();
Samples hat(double seconds);

void mixInto(Samples& into, const Samples& sound, double gain, std::size_t offset = 0);
// Adds a sound to a loop, wrapping what rings past the end around to the start.
void mixAround(Samples& loop, const Samples& sound, double gain, std::size_t offset);
// Makes a loop of `length` samples from a longer take: the part past the end fades into the head
// with equal power, so the jump from the last sample to the first is not heard.
Samples seamlessLoop(const Samples& take, std::size_t length);
void normalise(Samples& s, double peak);

double noteFrequency(int semitonesFromA4);

} // namespace sounds
