/*
 * Synthesises sounds sample by sample and mixes them into clips or loops. Most voices step an
 * oscillator or noise source, shape it with a filter and multiply it by an envelope; the caller
 * then adds the result to a longer buffer with mixInto or mixAround. All noise comes from one
 * generator with a fixed seed, so a sound's exact samples depend on how much noise was drawn
 * before it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sounds {

// Rounds down: 0.05 s is 1102.5 samples and gives 1102. The time must not be negative, as the
// result is unsigned.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// The three designs divide by a0, so the running filter needs only five coefficients; its memory
// starts at zero. Frequencies must lie between 0 and half of kRate, 11025 Hz.
Biquad Biquad::bandPass(double centre, double q) {
    const double w = kTau * centre / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    return {alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
}

Biquad Biquad::lowPass(double cutoff, double q) {
    const double w = kTau * cutoff / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad Biquad::highPass(double cutoff, double q) {
    const double w = kTau * cutoff / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

namespace {

std::mt19937& noiseSource() {
    static std::mt19937 generator(20240611u);
    return generator;
}

// Starts at exactly 0 and reaches 1 after the given time, which avoids a click at the onset.
double attackOver(std::size_t i, double seconds) {
    return std::min(1.0, static_cast<double>(i) / (seconds * kRate));
}

// Needs i below length, since the subtraction is unsigned. Over 0.02 s the last sample is scaled
// by 1/441.
double releaseOver(std::size_t i, std::size_t length, double seconds) {
    return std::min(1.0, static_cast<double>(length - i) / (seconds * kRate));
}

// A band-limited-enough saw for low notes: the naive ramp, softened by the filters after it.
double saw(double phase) {
    return 2.0 * (phase - std::floor(phase)) - 1.0;
}

} // namespace

double whiteNoise() {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    return d(noiseSource());
}

Samples chirp(double seconds, double from, double to, double decay) {
    Samples out(samplesFor(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        // Adding up the phase keeps the wave continuous while its pitch moves. From 500 to 1600 Hz
        // the halfway pitch is their geometric mean, 894 Hz.
        phase += kTau * from * std::pow(to / from, t) / kRate;
        out[i] = std::sin(phase) * attackOver(i, 0.004) * std::exp(-decay * t);
    }
    return out;
}

Samples noiseSweep(double seconds, double from, double to, double q, double decay) {
    Samples out(samplesFor(seconds));
    Biquad filter = Biquad::bandPass(from, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        // Recomputing the filter every 32 samples, about 1.5 ms, saves work, and retune keeps the
        // memory so the steps do not click.
        if (i % 32 == 0) {
            filter.retune(Biquad::bandPass(from * std::pow(to / from, t), q));
        }
        out[i] = filter(whiteNoise()) * attackOver(i, 0.003) * std::exp(-decay * t);
    }
    return out;
}

Samples pluck(double frequency, double seconds, double brightness) {
    // One trip round the ring is one cycle: 440 Hz gives 50.1, rounded to 50 samples. The
    // frequency must be low enough to leave at least one sample, as the period is a divisor below.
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
        // Each pass loses 0.4% and averages neighbouring samples, so high notes die sooner: after
        // a second a 441 Hz ring is down to 0.17 from this factor alone, a 55 Hz one to 0.80. A
        // brightness of 0.5 dulls fastest; towards 1 the highs last.
        ring[at] = 0.996 * (brightness * current + (1 - brightness) * previous);
        previous = current;
        out[i] = current * releaseOver(i, out.size(), 0.02);
    }
    return out;
}

Samples pad(double frequency, double seconds, double cutoff) {
    Samples out(samplesFor(seconds));
    Biquad tone = Biquad::lowPass(cutoff, 0.8);
    const double detune[3] = {0.996, 1.0, 1.005};
    // Phases count cycles, not radians. Spreading them keeps the three saws from starting in step.
    double phases[3] = {0.0, 0.33, 0.67};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += frequency * detune[k] / kRate;
            v += saw(phases[k]);
        }
        const double envelope = attackOver(i, 0.35) * releaseOver(i, out.size(), 0.4);
        out[i] = tone(v / 3.0) * envelope;
    }
    return out;
}

Samples lead(double frequency, double seconds, double brightness) {
    Samples out(samplesFor(seconds));
    // The cutoff follows the note, so the tone stays alike across pitches: brightness 0.6 at 440
    // Hz gives 2464 Hz.
    Biquad tone = Biquad::lowPass(frequency * (2 + 6 * brightness), 0.9);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The vibrato swings the pitch by 0.4% and fades in over the first quarter second.
        const double vibrato = 1.0 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 4);
        phase += frequency * vibrato / kRate;
        const double square = (phase - std::floor(phase)) < 0.5 ? 1.0 : -1.0;
        const double body = 0.55 * square + 0.45 * std::sin(kTau * phase);
        const double envelope =
            (0.55 + 0.45 * std::exp(-t * 9)) * attackOver(i, 0.01) * releaseOver(i, out.size(), 0.06);
        out[i] = tone(body) * envelope;
    }
    return out;
}

Samples kick() {
    Samples out(samplesFor(0.32));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Falls from 158 Hz towards 48 Hz; after 0.1 s it is near 55 Hz.
        phase += kTau * (48 + 110 * std::exp(-t * 28)) / kRate;
        out[i] = std::sin(phase) * std::exp(-t * 9) * attackOver(i, 0.002);
    }
    return out;
}

Samples snare() {
    Samples out = noiseSweep(0.22, 3800, 1800, 0.7, 9);
    mixInto(out, chirp(0.12, 230, 170, 6), 0.6);
    return out;
}

Samples hat(double seconds) {
    Samples out(samplesFor(seconds));
    Biquad bright = Biquad::highPass(7000, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        out[i] = bright(whiteNoise()) * std::exp(-6 * t) * attackOver(i, 0.001);
    }
    return out;
}

void mixInto(Samples& into, const Samples& sound, double gain, std::size_t offset) {
    // Grows the clip with silence when the sound ends beyond it, and never shortens it.
    into.resize(std::max(into.size(), offset + sound.size()), 0.0);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        into[offset + i] += gain * sound[i];
    }
}

void mixAround(Samples& loop, const Samples& sound, double gain, std::size_t offset) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // In a loop of 10, four samples at offset 8 land on 8, 9, 0 and 1. The loop must not be
        // empty, and its length stays as it is.
        loop[(offset + i) % loop.size()] += gain * sound[i];
    }
}

Samples seamlessLoop(const Samples& take, std::size_t length) {
    // The take must be at least length samples long, and the surplus no longer than length.
    const std::size_t fade = take.size() - length;
    Samples out(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < fade; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(fade);
        // At i = 0 only take[length] sounds, the sample that follows the loop's last one, which is
        // what hides the jump. Halfway, both parts stand at 0.707, keeping the power of unrelated
        // noise even.
        out[i] = take[i] * std::sin(f * kTau / 4) + take[length + i] * std::cos(f * kTau / 4);
    }
    return out;
}

void normalise(Samples& s, double peak) {
    // The tiny floor avoids dividing by zero on a silent clip. Quiet clips are raised as well as
    // loud ones lowered.
    double highest = 1e-9;
    for (double v : s) {
        highest = std::max(highest, std::abs(v));
    }
    for (double& v : s) {
        v *= peak / highest;
    }
}

double noteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

} // namespace sounds
